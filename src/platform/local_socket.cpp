/*
 * Sets up Unix stream sockets and moves bytes over them through buffers in the process. A server
 * listens in a folder it already holds open and accepts peers, a client makes one connection
 * attempt, and a SocketStream takes ownership of a connected descriptor. Reads drain the input
 * buffer before touching the socket; writes gather in an output buffer until the next piece would
 * overflow it. A caller must flush before it waits for a reply or drops the stream, since the
 * queued tail is not sent otherwise.
 */
#include "platform/local_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tovimar {
namespace {

// Waits until `fd` is ready for `events` or `until` passes (false); signals do not shorten it.
bool wait_ready(int fd, short events, std::chrono::steady_clock::time_point until) {
    for (;;) {
        // The remainder is worked out anew each round, so signals do not extend the wait. Rounding
        // up makes 0.4 ms left a 1 ms poll instead of an early time-out.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd entry{fd, events, 0};
        // The cap keeps the value within int; if poll runs out at the cap, the loop simply waits
        // again.
        const int ready =
            ::poll(&entry, 1, static_cast<int>(std::min<int64_t>(left.count(), 1 << 30)));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true;  // the next call reports the error
    }
}

std::optional<sockaddr_un> socket_address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, so the zeroed array always keeps a terminating null after
    // the path.
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

void set_buffer_sizes(int fd) {
    const int bytes = static_cast<int>(local_socket_buffer_bytes);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

Result<UniqueFd> new_stream_socket() {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return os_error(errno, "create socket");
    set_buffer_sizes(fd.get());
    return fd;
}

}  // namespace

Result<UniqueFd> listen_in_folder(int dir_fd, const std::string& name, uid_t owner) {
    // Going through the descriptor also keeps the path short, however deep the folder lies, which
    // matters for the small limit of sun_path.
    const std::string path = "/proc/self/fd/" + std::to_string(dir_fd) + "/" + name;
    const std::optional<sockaddr_un> address = socket_address(path);
    if (!address) return Error{"socket path too long (" + path + ")", ENAMETOOLONG};
    Result<UniqueFd> fd = new_stream_socket();
    if (!fd) return fd.error();
    // bind fails with EADDRINUSE when the name exists, even if the old listener is gone.
    remove_in_folder(dir_fd, name);
    // The socket file takes its mode from the umask at bind time; nothing else races for it
    // in this folder, which only its owner and root may enter.
    const mode_t old_mask = ::umask(0177);
    // A socket file starts from mode 0777, so the mask 0177 leaves 0600. The old mask is put back
    // before the result is checked, so a failed bind restores it too.
    const int bound =
        ::bind(fd->get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    const int bind_errno = errno;
    ::umask(old_mask);
    if (bound != 0) return os_error(bind_errno, "bind socket", path);
    // The file changes hands before listen, so no peer can connect while it still has the wrong
    // owner. The group stays as it is.
    if (::geteuid() != owner &&
        ::fchownat(dir_fd, name.c_str(), owner, static_cast<gid_t>(-1), AT_SYMLINK_NOFOLLOW) != 0) {
        return os_error(errno, "hand over socket", path);
    }
    if (::listen(fd->get(), local_socket_backlog) != 0) {
        return os_error(errno, "listen on socket", path);
    }
    return std::move(fd.value());
}

void remove_in_folder(int dir_fd, const std::string& name) { ::unlinkat(dir_fd, name.c_str(), 0); }

Result<UniqueFd> accept_peer(int listen_fd, bool nonblocking) {
    // On Linux an accepted socket does not inherit the listener's non-blocking flag, so it is
    // requested here.
    const int flags = SOCK_CLOEXEC | (nonblocking ? SOCK_NONBLOCK : 0);
    for (;;) {
        UniqueFd peer(::accept4(listen_fd, nullptr, nullptr, flags));
        if (peer.valid()) {
            set_buffer_sizes(peer.get());
            return peer;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return os_error(errno, "accept connection");
    }
}

Result<UniqueFd> connect_local_socket(const std::string& path) {
    const std::optional<sockaddr_un> address = socket_address(path);
    if (!address) return Error{"socket path too long (" + path + ")", ENAMETOOLONG};
    Result<UniqueFd> fd = new_stream_socket();
    if (!fd) return fd.error();
    // Non-blocking mode is meant for the connect alone, where it turns a full backlog into EAGAIN;
    // the saved flags are restored afterwards so that later reads and writes block.
    const int flags = ::fcntl(fd->get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd->get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        return os_error(errno, "connect", path);
    }
    for (;;) {
        if (::connect(fd->get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) ==
            0) {
            break;
        }
        if (errno != EINTR) return os_error(errno, "connect", path);
    }
    if (::fcntl(fd->get(), F_SETFL, flags) != 0) return os_error(errno, "connect", path);
    return std::move(fd.value());
}

std::optional<uid_t> socket_peer_uid(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
    if (length != sizeof credentials) return std::nullopt;
    return credentials.uid;
}

SocketStream::SocketStream(UniqueFd fd) : fd_(std::move(fd)), in_(local_socket_buffer_bytes) {}

// After false, `out` may be partly filled and those bytes are gone from the stream, so the call
// cannot simply be repeated.
bool SocketStream::read_exact(char* out, size_t count, std::optional<Deadline> deadline) {
    while (count > 0) {
        // With 10 bytes buffered and 100 wanted, this copies 10, the next round refills the
        // buffer, and the one after copies up to 90; any surplus stays for the next call.
        if (in_begin_ < in_end_) {
            const size_t take = std::min(count, in_end_ - in_begin_);
            std::memcpy(out, in_.data() + in_begin_, take);
            in_begin_ += take;
            out += take;
            count -= take;
            continue;
        }
        // A large remainder goes straight into the caller's memory.
        char* target = count >= in_.size() ? out : in_.data();
        const size_t room = count >= in_.size() ? count : in_.size();
        // Buffered bytes are served even after the deadline; it limits only waiting on the socket.
        if (deadline && !wait_ready(fd_.get(), POLLIN, *deadline)) return false;
        const ssize_t got = ::recv(fd_.get(), target, room, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        if (target == out) {
            out += got;
            count -= static_cast<size_t>(got);
        } else {
            in_begin_ = 0;
            in_end_ = static_cast<size_t>(got);
        }
    }
    return true;
}

Status SocketStream::write(std::string_view bytes) {
    if (out_.size() + bytes.size() > local_socket_buffer_bytes) {
        if (Status sent = flush(); !sent) return sent;
    }
    // Anything queued has been flushed by now, so sending directly keeps the byte order.
    if (bytes.size() >= local_socket_buffer_bytes) return send_all(bytes);
    out_.append(bytes);
    return {};
}

Status SocketStream::flush() {
    const Status sent = send_all(out_);
    // The queue is emptied even on failure, as part of it may already have gone out and a resend
    // would repeat it.
    out_.clear();
    return sent;
}

Status SocketStream::send_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno, so EPIPE stands in for it.
        if (sent <= 0) return os_error(sent < 0 ? errno : EPIPE, "");
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return {};
}

}  // namespace tovimar
