#include "search/indexer_service.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <semaphore>
#include <shared_mutex>
#include <thread>

#include "data/clock.h"
#include "platform/elevation.h"
#include "platform/local_socket.h"
#include "platform/runtime_dir.h"
#include "platform/split_work.h"
#include "platform/threads.h"
#include "search/index_query.h"
#include "search/indexer_protocol.h"

namespace tovimar {
namespace {

// Clients served at once; one more waits until a slot frees, which every deadline below bounds.
constexpr std::ptrdiff_t max_clients = 8;
// A client sends its request right after connecting, and a request arrives whole at once.
constexpr FrameLimits request_limits{std::chrono::seconds(10), std::chrono::seconds(2)};
// A client that stops reading its answer for this long is dropped.
constexpr std::chrono::seconds reply_stall_limit(5);

// Shared by the threads of the service; never freed, since the process ends with _exit.
struct ServiceState {
    SharedIndex index;
    std::atomic<uint64_t> last_request_unix{0};
    int folder_fd = -1;
    uid_t owner = 0;
    std::counting_semaphore<max_clients> client_slots{max_clients};
};

// Ends the process from any thread: the socket goes (this process holds the lock, so the file
// is ours), buffered output is written, and no destructor runs under the other threads.
[[noreturn]] void end_service(const ServiceState& state, int code) {
    remove_in_folder(state.folder_fd, indexer_socket_name);
    std::fflush(nullptr);
    ::_exit(code);
}

bool send_line(SocketStream& stream, std::string_view line) {
    return stream.write(frame_message(line)).ok() && stream.flush().ok();
}

// The hits' frames, formatted in slices on several cores when there are many, sent in order.
bool send_hits(SocketStream& stream, const std::vector<IndexHit>& hits) {
    constexpr size_t min_split_hits = 8192;  // fewer are formatted faster than threads start
    std::vector<std::string> slices(split_slices(hits.size(), min_split_hits));
    run_split(
        hits.size(),
        [&](size_t slice, size_t begin, size_t end) {
            std::string& frames = slices[slice];
            frames.reserve((end - begin) * 128);
            for (size_t i = begin; i < end; ++i) append_hit_frame(frames, hits[i]);
        },
        min_split_hits);
    for (const std::string& frames : slices) {
        if (!stream.write(frames)) return false;
    }
    return true;
}

bool answer_query(SocketStream& stream, const SharedIndex& index, const IndexerRequest& request) {
    const std::optional<IndexAnswer> answer =
        query_index_first(index, request.needle.value_or(""), request.scope.value_or("-"),
                          request.first.value_or(index_hit_limit));
    if (!answer) return send_line(stream, building_reply);
    return send_hits(stream, answer->hits) && send_line(stream, done_reply(answer->total));
}

uint64_t in_use_total(const SharedIndex& index) {
    std::shared_lock lock(index.lock);
    return index.state ? index.state->total_in_use : 0;
}

// Serves one client until it closes, breaks a rule of the framing or asks the service to end.
void serve_connection(SocketStream& stream, ServiceState& state) {
    stream.limit_send_stalls(reply_stall_limit);
    for (;;) {
        const std::optional<std::string> bytes = read_frame(stream, request_limits);
        if (!bytes) return;
        state.last_request_unix.store(unix_time_now());
        const IndexerRequest request = parse_request(*bytes);
        bool sent = true;
        if (request.kind == "S") {
            const bool building = state.index.building.load();
            sent = send_line(stream, status_reply(building, in_use_total(state.index)));
        } else if (request.kind == "Q" || (request.kind == "F" && request.first)) {
            sent = answer_query(stream, state.index, request);
        } else if (request.kind == "X") {
            (void)send_line(stream, bye_reply);
            end_service(state, indexer_exit_done);
        } else {
            sent = send_line(stream, bad_request_reply);
        }
        if (!sent) return;
    }
}

void start_watchdog(ServiceState& state, const IndexerServiceConfig& config) {
    IdleWatchdogHooks hooks{
        .building = [&state] { return state.index.building.load(); },
        .last_request_unix = [&state] { return state.last_request_unix.load(); },
        .now_unix = unix_time_now,
        .sleep = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
        .exit = [&state](int code) { end_service(state, code); },
        .period = config.watchdog_period,
        .idle_limit_seconds = config.idle_limit_seconds,
    };
    try {
        spawn_named_thread("idle-watchdog", [hooks] { run_idle_watchdog(hooks); }).detach();
    } catch (const std::system_error&) {
        // the service goes on without one, as when the thread cannot be started
    }
}

void start_build(ServiceState& state, const IndexerServiceConfig& config) {
    IndexBuildHooks hooks = config.build;
    if (!hooks.exit_process) hooks.exit_process = [&state](int code) { end_service(state, code); };
    try {
        std::thread([&state, hooks] {
            static const std::atomic<bool> never_cancelled{false};
            build_volume_index(state.index, never_cancelled, hooks);
        }).detach();
    } catch (const std::system_error&) {
        end_service(state, indexer_exit_nothing_indexed);
    }
}

}  // namespace

int run_indexer_service(const IndexerServiceConfig& config) {
    ::signal(SIGPIPE, SIG_IGN);
    Result<RuntimeFolder> folder = open_runtime_dir();
    if (!folder) return indexer_exit_unsafe_folder;
    const uid_t owner = invoking_user_id();

    UniqueFd lock(::openat(folder->fd.get(), indexer_lock_name,
                           O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.valid()) return indexer_exit_unsafe_folder;
    // A lock file made by a root service stays usable by the user's own later services.
    if (::geteuid() != owner) (void)::fchown(lock.get(), owner, static_cast<gid_t>(-1));
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? indexer_exit_done : indexer_exit_unsafe_folder;
    }

    auto* state = new ServiceState;
    state->last_request_unix.store(unix_time_now());
    state->folder_fd = folder.value().fd.release();
    state->owner = owner;
    (void)lock.release();  // held until the process ends

    start_watchdog(*state, config);
    start_build(*state, config);

    Result<UniqueFd> listener = listen_in_folder(state->folder_fd, indexer_socket_name, owner);
    if (!listener) end_service(*state, indexer_exit_no_socket);

    for (;;) {
        Result<UniqueFd> peer = accept_peer(listener->get());
        if (!peer) {
            // Out of descriptors or memory for a moment: wait instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        const std::optional<uid_t> uid = socket_peer_uid(peer->get());
        if (!uid || (*uid != owner && *uid != 0)) continue;  // closed without a word
        state->client_slots.acquire();
        try {
            std::thread([state, fd = std::move(peer.value())]() mutable {
                SocketStream stream(std::move(fd));
                serve_connection(stream, *state);
                state->client_slots.release();
            }).detach();
        } catch (const std::system_error&) {
            state->client_slots.release();  // closed without a word, as when out of memory
        }
    }
}

}  // namespace tovimar
