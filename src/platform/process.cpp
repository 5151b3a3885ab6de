/*
 * Starts child programs through posix_spawn and collects their exit codes. spawn_with is the one
 * place a child is created; its callers differ in where the output goes and in who waits: a reaper
 * thread, a polling loop, a pipe reader or a line reader. A child can be reaped only once, so
 * end_child tells its caller whether it has already done that.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/split_text.h"
#include "platform/threads.h"
#include "platform/unique_fd.h"

extern char** environ;

namespace tovimar {
namespace {

constexpr auto terminate_grace = std::chrono::milliseconds(500);

// Our own environment without the names in env_unset and env_set, then the env_set pairs. Dropping
// the inherited entry keeps it from standing beside its replacement, and a name in both lists ends
// up set.
std::vector<std::string> child_environment(const ProcessSpec& spec) {
    std::vector<std::string> env;
    auto overridden = [&](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        for (const auto& unset : spec.env_unset) {
            if (name == unset) return true;
        }
        for (const auto& [key, value] : spec.env_set) {
            if (name == key) return true;
        }
        return false;
    };
    for (char** e = environ; e && *e; ++e) {
        if (!overridden(*e)) env.emplace_back(*e);
    }
    for (const auto& [key, value] : spec.env_set) env.push_back(key + "=" + value);
    return env;
}

// The pointers lead into `texts`, which must outlive the result and stay unchanged while it is in
// use. The closing null pointer is the end mark that posix_spawn needs.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Ties the init and destroy calls of both spawn objects to a scope, so spawn_with releases them on
// failure and success alike.
class SpawnActions {
public:
    SpawnActions() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attr_);
    }
    ~SpawnActions() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attr_);
    }
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
};

// null_output silences both streams, null_error only standard error. A descriptor of 0 or more is
// applied after these and wins over them.
struct ChildStreams {
    int out = -1;  // -1: inherit ours
    int err = -1;
    bool null_output = false;
    bool null_error = false;
};

Result<pid_t> spawn_with(const ProcessSpec& spec, const ChildStreams& streams) {
    if (spec.argv.empty()) return Error{"no program given", EINVAL};
    SpawnActions sa;
    posix_spawn_file_actions_addopen(&sa.actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (streams.null_output) {
        posix_spawn_file_actions_addopen(&sa.actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&sa.actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (streams.null_error) {
        posix_spawn_file_actions_addopen(&sa.actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // dup2 gives the child a copy without the close-on-exec flag, so the pipe lives on as its
    // stdout while the original descriptor closes at exec.
    if (streams.out >= 0)
        posix_spawn_file_actions_adddup2(&sa.actions_, streams.out, STDOUT_FILENO);
    if (streams.err >= 0)
        posix_spawn_file_actions_adddup2(&sa.actions_, streams.err, STDERR_FILENO);
    // The folder changes before the program is started, so a relative argv[0] with "/" is resolved
    // from working_dir.
    if (!spec.working_dir.empty()) {
        posix_spawn_file_actions_addchdir_np(&sa.actions_, spec.working_dir.c_str());
    }
    // Blocked and ignored signals would otherwise carry over into the program. The empty mask and
    // default handling let the SIGTERM from end_child reach it, whatever our calling thread had
    // set.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (spec.new_session) flags |= POSIX_SPAWN_SETSID;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&sa.attr_, &none);
    posix_spawnattr_setsigdefault(&sa.attr_, &all);
    posix_spawnattr_setflags(&sa.attr_, flags);

    // posix_spawn wants writable char pointers, hence the copies; both must stay alive until the
    // call returns.
    std::vector<std::string> args = spec.argv;
    std::vector<std::string> env = child_environment(spec);
    std::vector<char*> argv = c_strings(args);
    std::vector<char*> envp = c_strings(env);
    pid_t pid = -1;
    const bool search = spec.argv[0].find('/') == std::string::npos;
    const int rc =
        search ? posix_spawnp(&pid, argv[0], &sa.actions_, &sa.attr_, argv.data(), envp.data())
               : posix_spawn(&pid, argv[0], &sa.actions_, &sa.attr_, argv.data(), envp.data());
    if (rc != 0) return os_error(rc, "start " + spec.argv[0]);
    return pid;
}

// A program that exits with 3 gives 3; one ended by SIGKILL (9) gives 137.
int exit_code_of(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// SIGTERM, then SIGKILL after a grace; the exit code when the child was reaped meanwhile.
std::optional<int> end_child(pid_t pid, bool group) {
    // A negative number makes kill address a whole process group. This needs a child started with
    // new_session, where setsid made its pid the group id as well.
    const pid_t target = group ? -pid : pid;
    ::kill(target, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + terminate_grace;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // A match here reaps the child, so the caller must not wait for this pid again.
        if (::waitpid(pid, &status, WNOHANG) == pid) return exit_code_of(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(target, SIGKILL);
    // Not reaped yet: the caller still has to collect the killed child with wait_process.
    return std::nullopt;
}

}  // namespace

Result<pid_t> spawn_process(const ProcessSpec& spec) { return spawn_with(spec, {}); }

Result<int> wait_process(pid_t pid) {
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, 0) >= 0) return exit_code_of(status);
        if (errno != EINTR) return os_error(errno, "wait for child");
    }
}

std::optional<int> ChildExit::code() const {
    const int code = code_.load();
    if (code == still_running) return std::nullopt;
    return code;
}

Result<std::shared_ptr<const ChildExit>> spawn_detached_watched(const ProcessSpec& spec) {
    ProcessSpec detached = spec;
    detached.new_session = true;
    const Result<pid_t> pid = spawn_with(detached, ChildStreams{.null_output = true});
    if (!pid) return pid.error();
    // Shared by the caller and the reaper thread, and freed by whichever lets go last, so the
    // caller may drop its copy at once, as spawn_detached does.
    auto exit = std::make_shared<ChildExit>();
    std::thread reaper = spawn_named_thread("child-reaper", [child = *pid, exit] {
        const Result<int> code = wait_process(child);
        // A failed wait still stores a code, as otherwise running() would stay true for good.
        exit->set(code ? *code : 128);
    });
    reaper.detach();
    return std::shared_ptr<const ChildExit>(std::move(exit));
}

Status spawn_detached(const ProcessSpec& spec) {
    const auto child = spawn_detached_watched(spec);
    if (!child) return child.error();
    return {};
}

namespace {

// A child with no output to read: waited for, and ended on cancel or time-out.
Result<ProcessOutput> wait_silent_child(const ProcessSpec& spec, const RunOptions& options) {
    const Result<pid_t> spawned = spawn_with(spec, ChildStreams{.null_output = true});
    if (!spawned) return spawned.error();
    const pid_t pid = *spawned;
    ProcessOutput result;
    const auto started = std::chrono::steady_clock::now();
    // The child is polled every 20 ms rather than waited for in one blocking call, so that cancel
    // and timeout are noticed while it runs.
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result.exit_code = exit_code_of(status);
            return result;
        }
        if (done < 0 && errno != EINTR) return os_error(errno, "wait for child");
        result.cancelled = options.cancel && options.cancel->load();
        result.timed_out =
            options.timeout && std::chrono::steady_clock::now() - started > *options.timeout;
        if (result.cancelled || result.timed_out) {
            if (const std::optional<int> code = end_child(pid, spec.new_session)) {
                result.exit_code = *code;
                return result;
            }
            const Result<int> code = wait_process(pid);
            if (!code) return code.error();
            result.exit_code = *code;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Appends `n` read bytes to a stream's text within the limit: the first bytes, or the newest.
void keep_read_bytes(std::string& text, const char* bytes, size_t n, const RunOptions& options,
                     bool& truncated) {
    const size_t limit = options.max_output_bytes;
    // With a limit of 10, 8 bytes held and 5 arriving, the text grows to 13 and its first 3 are
    // erased.
    if (options.keep_tail) {
        text.append(bytes, n);
        if (text.size() > limit) {
            text.erase(0, text.size() - limit);
            truncated = true;
        }
        return;
    }
    // With the same numbers room is 2, so 2 bytes are added and 3 dropped. std::min keeps the
    // unsigned subtraction from wrapping.
    const size_t room = limit - std::min(limit, text.size());
    text.append(bytes, std::min(room, n));
    if (n > room) truncated = true;
}

// Hands each whole line in `pending` + `bytes` to `take`, keeping the unfinished rest.
void pass_lines(std::string& pending, std::string_view bytes,
                const std::function<void(std::string_view)>& take) {
    // With "ab" pending and "c\nde" arriving, `take` gets "abc" and "de" becomes pending.
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            pending.append(bytes);
            return;
        }
        if (pending.empty()) {
            take(bytes.substr(0, end));
        } else {
            pending.append(bytes.substr(0, end));
            take(pending);
            pending.clear();
        }
        bytes.remove_prefix(end + 1);
    }
}

}  // namespace

Result<ProcessOutput> run_process(const ProcessSpec& spec, const RunOptions& options) {
    if (options.discard_output) return wait_silent_child(spec, options);
    int out_pipe[2], err_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) return os_error(errno, "pipe");
    UniqueFd out_read(out_pipe[0]), out_write(out_pipe[1]);
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) return os_error(errno, "pipe");
    UniqueFd err_read(err_pipe[0]), err_write(err_pipe[1]);

    const Result<pid_t> spawned =
        spawn_with(spec, ChildStreams{.out = out_write.get(), .err = err_write.get()});
    if (!spawned) return spawned.error();
    const pid_t pid = *spawned;
    // Our copies of the write ends must go: a pipe reports its end only when nobody holds a write
    // end, so the loop below would otherwise keep waiting after the child has ended.
    out_write.reset();
    err_write.reset();

    ProcessOutput result;
    const auto started = std::chrono::steady_clock::now();
    struct Stream {
        UniqueFd* fd;
        std::string* text;
    } streams[2] = {{&out_read, &result.out}, {&err_read, &result.err}};
    char buffer[65536];
    std::string out_line;  // the start of a line whose end has not arrived
    std::optional<int> reaped;
    while (out_read.valid() || err_read.valid()) {
        // Only open streams are polled. `order` maps each slot back to its stream, since slot 0 is
        // stderr once stdout has closed.
        pollfd fds[2];
        nfds_t count = 0;
        Stream* order[2];
        for (Stream& s : streams) {
            if (!s.fd->valid()) continue;
            fds[count] = pollfd{s.fd->get(), POLLIN, 0};
            order[count++] = &s;
        }
        // The 50 ms limit bounds how long a silent child can delay the cancel and timeout checks
        // below.
        const int ready = ::poll(fds, count, 50);
        if (ready < 0 && errno != EINTR) break;
        for (nfds_t i = 0; ready > 0 && i < count; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // End of file or a read error closes this stream for good; the outer loop ends
                // once both are closed.
                order[i]->fd->reset();
                continue;
            }
            keep_read_bytes(*order[i]->text, buffer, static_cast<size_t>(n), options,
                            result.truncated);
            // Lines come from the raw bytes, so on_out_line also sees output that the size limit
            // keeps out of result.out.
            if (order[i]->fd == &out_read && options.on_out_line) {
                pass_lines(out_line, std::string_view(buffer, static_cast<size_t>(n)),
                           options.on_out_line);
            }
        }
        const bool cancelled = options.cancel && options.cancel->load();
        const bool timed_out =
            options.timeout && std::chrono::steady_clock::now() - started > *options.timeout;
        if (cancelled || timed_out) {
            result.cancelled = cancelled;
            result.timed_out = timed_out;
            reaped = end_child(pid, spec.new_session);
            // What the ended child handed on (an ssh control master holds its streams for
            // the session) may keep the pipes open: stop reading with the child.
            break;
        }
    }
    // end_child has already collected the child, and a second waitpid would fail.
    if (reaped) {
        result.exit_code = *reaped;
        return result;
    }
    const Result<int> code = wait_process(pid);
    if (!code) return code.error();
    result.exit_code = *code;
    return result;
}

Result<std::unique_ptr<ProcessLines>> ProcessLines::start(const ProcessSpec& spec,
                                                          size_t read_size) {
    int out_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) return os_error(errno, "pipe");
    UniqueFd out_read(out_pipe[0]), out_write(out_pipe[1]);
    const Result<pid_t> spawned =
        spawn_with(spec, ChildStreams{.out = out_write.get(), .null_error = true});
    if (!spawned) return spawned.error();
    // release() hands the read end to the object, which closes it in finish(). A read size of 0 is
    // raised to 1, because reading 0 bytes returns 0 and would look like the end.
    return std::unique_ptr<ProcessLines>(
        new ProcessLines(*spawned, out_read.release(), std::max<size_t>(read_size, 1)));
}

ProcessLines::ProcessLines(pid_t pid, int out, size_t read_size)
    : pid_(pid), out_(out), buffer_(read_size, '\0') {}

ProcessLines::~ProcessLines() { finish(); }

std::optional<std::string> ProcessLines::next_line() {
    for (;;) {
        if (const size_t end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        ssize_t n = -1;
        if (!ended_ && out_ >= 0) {
            do {
                n = ::read(out_, buffer_.data(), buffer_.size());
            } while (n < 0 && errno == EINTR);
        }
        if (n <= 0) {
            ended_ = true;
            if (pending_.empty()) return std::nullopt;
            // The unfinished last line is returned once; emptying pending_ makes the next call
            // answer none.
            return std::exchange(pending_, {});
        }
        pending_.append(buffer_.data(), static_cast<size_t>(n));
    }
}

void ProcessLines::finish() {
    if (out_ >= 0) ::close(std::exchange(out_, -1));
    ended_ = true;
    // Until it is reaped the child keeps its pid, even as a zombie, so the kill cannot hit another
    // process.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    (void)wait_process(std::exchange(pid_, -1));
}

std::optional<std::string> find_on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    return find_on_path(name, path ? path : "");
}

std::optional<std::string> find_on_path(std::string_view name, std::string_view path_list) {
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    for (const std::string_view folder : split_nonempty(path_list, ':')) {
        std::string candidate(folder);
        if (candidate.back() != '/') candidate += '/';
        candidate.append(name);
        struct stat st {};
        // stat follows links, so a link to a program counts. The regular-file test is needed
        // beside X_OK, which a searchable folder passes too.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace tovimar
