#include "platform/askpass_broker.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/local_socket.h"
#include "platform/runtime_dir.h"
#include "platform/threads.h"

namespace tovimar {
namespace {

constexpr size_t token_limit = 128;
constexpr size_t answer_limit = 64u << 10;

void wipe(std::string& secret) {
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

Result<std::string> random_token() {
    unsigned char bytes[16];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error(errno, "random token");
        }
        got += static_cast<size_t>(n);
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += hex[b >> 4];
        token += hex[b & 15];
    }
    return token;
}

// Reads until LF or EOF, at most `limit` bytes; the read time is bounded by the socket.
std::string read_line(int fd, size_t limit) {
    std::string line;
    char c;
    while (line.size() < limit) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        line += c;
    }
    return line;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool write_all_stdout(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

class Broker {
public:
    static Broker& shared() {
        static Broker broker;
        return broker;
    }

    Result<std::string> socket_path() {
        std::lock_guard lock(mutex_);
        // A runtime folder that was cleared away takes the socket with it: listen anew.
        if (started_ && !socket_present()) stop();
        if (!started_) {
            Status started = start();
            if (!started) return started.error();
        }
        return path_;
    }

    void offer(const std::string& token, std::string password) {
        std::lock_guard lock(mutex_);
        passwords_[token] = std::move(password);
    }

    void withdraw(const std::string& token) {
        std::lock_guard lock(mutex_);
        take(token);
    }

    ~Broker() {
        stop();
        for (auto& [token, password] : passwords_) wipe(password);
    }

private:
    bool socket_present() const {
        struct stat st {};
        return ::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    }

    void stop() {
        if (!started_) return;
        const char wake = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_write_.get(), &wake, 1);
        if (thread_.joinable()) thread_.join();
        remove_in_folder(folder_.fd.get(), name_);
        listener_.reset();
        wake_read_.reset();
        wake_write_.reset();
        folder_ = RuntimeFolder{};
        started_ = false;
    }

    Status start() {
        Result<RuntimeFolder> folder = open_runtime_dir();
        if (!folder) return folder.error();
        folder_ = std::move(folder).value();
        name_ = "askpass-" + std::to_string(::getpid());
        Result<UniqueFd> listener = listen_in_folder(folder_.fd.get(), name_, ::geteuid());
        if (!listener) return listener.error();
        listener_ = std::move(listener).value();
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return os_error(errno, "askpass wake pipe");
        wake_read_.reset(pipe_fds[0]);
        wake_write_.reset(pipe_fds[1]);
        path_ = folder_.path + "/" + name_;
        thread_ = spawn_named_thread("askpass-broker", [this] { serve(); });
        started_ = true;
        return {};
    }

    void serve() {
        for (;;) {
            pollfd fds[2] = {{listener_.get(), POLLIN, 0}, {wake_read_.get(), POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            if (!(fds[0].revents & POLLIN)) continue;
            Result<UniqueFd> peer = accept_peer(listener_.get());
            if (peer) answer(peer->get());
        }
    }

    void answer(int fd) {
        const std::optional<uid_t> uid = socket_peer_uid(fd);
        if (!uid || *uid != ::geteuid()) return;
        const timeval limit{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        const std::string token = read_line(fd, token_limit);
        std::optional<std::string> password;
        {
            std::lock_guard lock(mutex_);
            password = take(token);
        }
        if (!password) return;
        std::string reply = "+" + *password;
        write_all(fd, reply);
        wipe(reply);
        wipe(*password);
    }

    // The password of `token`, which is spent by the taking.
    std::optional<std::string> take(const std::string& token) {
        const auto found = passwords_.find(token);
        if (found == passwords_.end()) return std::nullopt;
        std::optional<std::string> password = std::move(found->second);
        wipe(found->second);
        passwords_.erase(found);
        return password;
    }

    std::mutex mutex_;
    bool started_ = false;
    RuntimeFolder folder_;
    std::string name_;
    std::string path_;
    UniqueFd listener_;
    UniqueFd wake_read_;
    UniqueFd wake_write_;
    std::thread thread_;
    std::map<std::string, std::string> passwords_;
};

}  // namespace

AskpassGrant::AskpassGrant(std::string socket_path, std::string token)
    : socket_path_(std::move(socket_path)), token_(std::move(token)) {}

AskpassGrant::~AskpassGrant() { Broker::shared().withdraw(token_); }

std::vector<std::pair<std::string, std::string>> AskpassGrant::child_environment() const {
    return {{askpass_socket_variable, socket_path_}, {askpass_token_variable, token_}};
}

Result<std::unique_ptr<AskpassGrant>> grant_askpass(std::string_view password) {
    Result<std::string> path = Broker::shared().socket_path();
    if (!path) return path.error();
    Result<std::string> token = random_token();
    if (!token) return token.error();
    std::string clean;
    for (const char c : password) {
        if (c != '\r' && c != '\n') clean += c;
    }
    Broker::shared().offer(*token, std::move(clean));
    return std::make_unique<AskpassGrant>(std::move(path).value(), std::move(token).value());
}

std::optional<int> run_askpass_helper_if_asked() {
    const char* socket_path = std::getenv(askpass_socket_variable);
    const char* token = std::getenv(askpass_token_variable);
    if (!socket_path || !token) return std::nullopt;
    Result<UniqueFd> fd = connect_local_socket(socket_path);
    if (!fd) return 1;
    const timeval limit{5, 0};
    ::setsockopt(fd->get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (!write_all(fd->get(), std::string(token) + "\n")) return 1;
    std::string reply;
    char buffer[4096];
    while (reply.size() < answer_limit) {
        const ssize_t n = ::read(fd->get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        reply.append(buffer, static_cast<size_t>(n));
    }
    if (reply.empty() || reply.front() != '+') return 1;
    std::string out = reply.substr(1) + "\r\n";
    wipe(reply);
    const bool written = write_all_stdout(out);
    wipe(out);
    return written ? 0 : 1;
}

}  // namespace tovimar
