#pragma once
// Unix stream sockets between the indexer and its clients: a listener made inside an opened
// folder, the peer's uid from SO_PEERCRED, and a stream with 64 KiB buffers that copes with
// EINTR and short transfers and never raises SIGPIPE.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/unique_fd.h"

namespace tovimar {

inline constexpr size_t local_socket_buffer_bytes = 65536;
// Peers that wait for their accept; a connect beyond them fails at once instead of waiting.
inline constexpr int local_socket_backlog = 4096;

// A listener at `name` inside the folder held by `dir_fd`: an old file of that name is removed
// first, the socket is made with mode 0600 and handed to `owner` (links never followed). The
// path is reached through /proc/self/fd, so the folder's own path is never looked up again.
Result<UniqueFd> listen_in_folder(int dir_fd, const std::string& name, uid_t owner);

// Removes `name` from the folder held by `dir_fd`; a missing file is fine.
void remove_in_folder(int dir_fd, const std::string& name);

// Waits for the next peer; EINTR and aborted connections are retried. A `nonblocking` peer
// never blocks a read or write; a non-blocking listener with nobody waiting fails with EAGAIN.
Result<UniqueFd> accept_peer(int listen_fd, bool nonblocking = false);

// One attempt to connect to the socket at `path`; a listener whose backlog is full fails it
// at once (EAGAIN) instead of holding the caller.
Result<UniqueFd> connect_local_socket(const std::string& path);

// The uid of the process at the other end, from SO_PEERCRED.
std::optional<uid_t> socket_peer_uid(int fd);

class SocketStream {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    explicit SocketStream(UniqueFd fd);

    // Exactly `count` bytes into `out`; false on an error, when the peer closes first, or when
    // the deadline passes before the last of them arrives.
    bool read_exact(char* out, size_t count, std::optional<Deadline> deadline = std::nullopt);
    // Queues bytes; whole buffers are sent as they fill, larger pieces go out directly.
    Status write(std::string_view bytes);
    // Sends what is queued.
    Status flush();
    int fd() const { return fd_.get(); }

private:
    Status send_all(std::string_view bytes);

    UniqueFd fd_;
    std::vector<char> in_;
    size_t in_begin_ = 0;
    size_t in_end_ = 0;
    std::string out_;
};

}  // namespace tovimar
