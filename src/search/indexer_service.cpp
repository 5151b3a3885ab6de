#include "search/indexer_service.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <shared_mutex>
#include <thread>
#include <unordered_map>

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

using Clock = std::chrono::steady_clock;

constexpr std::string_view too_many_reply = "E\ttoo many connections from this user";
// A request arrives whole at once.
constexpr auto whole_request_limit = std::chrono::seconds(2);
// A client that stops reading its answer for this long is dropped.
constexpr auto reply_stall_limit = std::chrono::seconds(5);
// Out of descriptors for a moment: new peers wait in the backlog this long before another try.
constexpr auto accept_pause = std::chrono::milliseconds(50);

// Shared by the threads of the service; never freed, since the process ends with _exit.
struct ServiceState {
    SharedIndex index;
    std::atomic<uint64_t> last_request_unix{0};
    int folder_fd = -1;
    uid_t owner = 0;
};

// Ends the process from any thread: the socket goes (this process holds the lock, so the file
// is ours), buffered output is written, and no destructor runs under the other threads.
[[noreturn]] void end_service(const ServiceState& state, int code) {
    remove_in_folder(state.folder_fd, indexer_socket_name);
    std::fflush(nullptr);
    ::_exit(code);
}

// The hits' frames, formatted in slices on several cores when there are many, in order.
void append_hit_frames(std::string& out, const std::vector<IndexHit>& hits) {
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
    for (const std::string& frames : slices) out.append(frames);
}

void append_query_answer(std::string& out, const SharedIndex& index,
                         const IndexerRequest& request) {
    const std::optional<IndexAnswer> answer =
        query_index_first(index, request.needle.value_or(""), request.scope.value_or("-"),
                          request.first.value_or(index_hit_limit));
    if (!answer) {
        out.append(frame_message(building_reply));
        return;
    }
    append_hit_frames(out, answer->hits);
    out.append(frame_message(done_reply(answer->total)));
}

uint64_t in_use_total(const SharedIndex& index) {
    std::shared_lock lock(index.lock);
    return index.state ? index.state->total_in_use : 0;
}

bool set_nonblocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// One client: the bytes of a request not yet whole, and the bytes of an answer not yet sent.
// While an answer is pending nothing more is read, so a client that sends without reading
// holds at most one answer.
struct Connection {
    UniqueFd fd;
    uid_t uid = 0;
    std::string in;
    std::string out;
    size_t sent = 0;
    Clock::time_point deadline;
    bool peer_done = false;  // the peer sends nothing more

    bool answering() const { return sent < out.size(); }
};

// Every client on one thread: a non-blocking listener and non-blocking peers in an epoll set,
// each peer held to its deadline (the next request, the rest of a request, progress of an
// answer), so a client that stalls costs a descriptor until its deadline and delays nobody.
class ClientLoop {
public:
    ClientLoop(ServiceState& state, UniqueFd listener, Clock::duration first_request_limit)
        : state_(state),
          listener_(std::move(listener)),
          epoll_(::epoll_create1(EPOLL_CLOEXEC)),
          first_request_limit_(first_request_limit) {
        if (!epoll_.valid() || !set_nonblocking(listener_.get())) {
            end_service(state_, indexer_exit_no_socket);
        }
        watch_listener(true);
    }

    [[noreturn]] void run() {
        std::array<epoll_event, 64> events{};
        for (;;) {
            const int ready = ::epoll_wait(epoll_.get(), events.data(), events.size(), wait_ms());
            // Peers first: a connection given back makes room for the ones waiting to be accepted.
            bool accept = false;
            for (int i = 0; i < ready; ++i) {
                const uint64_t id = events[static_cast<size_t>(i)].data.u64;
                if (id == listener_id) {
                    accept = true;
                } else {
                    serve(id);
                }
            }
            if (accept) accept_all();
            drop_overdue();
        }
    }

private:
    static constexpr uint64_t listener_id = 0;

    void watch_listener(bool on) {
        epoll_event event{.events = EPOLLIN, .data = {.u64 = listener_id}};
        ::epoll_ctl(epoll_.get(), on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, listener_.get(), &event);
    }

    // Until the nearest deadline, or the end of an accept pause.
    int wait_ms() const {
        std::optional<Clock::time_point> next = accept_resume_;
        for (const auto& [id, connection] : connections_) {
            if (!next || connection.deadline < *next) next = connection.deadline;
        }
        if (!next) return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now());
        return static_cast<int>(std::clamp<int64_t>(left.count(), 0, 60'000));
    }

    void accept_all() {
        for (;;) {
            Result<UniqueFd> peer = accept_peer(listener_.get(), true);
            if (!peer) {
                if (peer.error().code != EAGAIN && peer.error().code != EWOULDBLOCK) {
                    // Out of descriptors or memory: stop listening for a moment, not spin.
                    watch_listener(false);
                    accept_resume_ = Clock::now() + accept_pause;
                }
                return;
            }
            const std::optional<uid_t> uid = socket_peer_uid(peer->get());
            if (!uid || (*uid != state_.owner && *uid != 0)) continue;  // closed without a word
            // A client that closed one connection and at once opened another finds the closed
            // one given back: its hang-up is already waiting behind this accept.
            if (per_user_[*uid] >= indexer_connections_per_user) serve_ready_peers();
            size_t& held = per_user_[*uid];
            if (held >= indexer_connections_per_user) {
                const std::string line = frame_message(too_many_reply);
                (void)::send(peer->get(), line.data(), line.size(), MSG_NOSIGNAL);
                continue;
            }
            ++held;
            const uint64_t id = next_id_++;
            Connection& connection = connections_[id];
            connection.fd = std::move(peer.value());
            connection.uid = *uid;
            connection.deadline = Clock::now() + first_request_limit_;
            epoll_event event{.events = EPOLLIN | EPOLLRDHUP, .data = {.u64 = id}};
            if (::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, connection.fd.get(), &event) != 0) {
                drop(id);
            }
        }
    }

    // The peers whose events are waiting now, served before the next accept.
    void serve_ready_peers() {
        std::array<epoll_event, 64> events{};
        const int ready = ::epoll_wait(epoll_.get(), events.data(), events.size(), 0);
        for (int i = 0; i < ready; ++i) {
            const uint64_t id = events[static_cast<size_t>(i)].data.u64;
            if (id != listener_id) serve(id);
        }
    }

    void serve(uint64_t id) {
        const auto found = connections_.find(id);
        if (found == connections_.end()) return;
        Connection& connection = found->second;
        const bool alive = connection.answering() ? send_more(connection) : receive(connection);
        if (!alive || (connection.peer_done && !connection.answering())) {
            drop(id);
            return;
        }
        watch(id, connection);
    }

    // Reads what has arrived and answers the whole requests in it; false when the connection
    // ends (a refused length, a failed read).
    bool receive(Connection& connection) {
        char chunk[16384];
        for (;;) {
            const ssize_t got = ::recv(connection.fd.get(), chunk, sizeof chunk, 0);
            if (got > 0) {
                if (connection.in.empty()) connection.deadline = Clock::now() + whole_request_limit;
                connection.in.append(chunk, static_cast<size_t>(got));
                if (connection.in.size() >= sizeof chunk * 4) break;  // others get their turn
                continue;
            }
            if (got == 0) {
                connection.peer_done = true;  // what it sent before closing is still answered
                break;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            return false;
        }
        return answer_whole_requests(connection);
    }

    bool answer_whole_requests(Connection& connection) {
        size_t used = 0;
        while (!connection.answering() && connection.in.size() - used >= 4) {
            const auto* prefix =
                reinterpret_cast<const unsigned char*>(connection.in.data() + used);
            const uint32_t length = uint32_t{prefix[0]} | uint32_t{prefix[1]} << 8 |
                                    uint32_t{prefix[2]} << 16 | uint32_t{prefix[3]} << 24;
            if (length > max_message_bytes) return false;
            if (connection.in.size() - used - 4 < length) break;
            const std::string_view bytes(connection.in.data() + used + 4, length);
            used += 4 + length;
            state_.last_request_unix.store(unix_time_now());
            answer(connection, parse_request(bytes));
        }
        connection.in.erase(0, used);
        if (connection.answering()) return send_more(connection);
        connection.deadline =
            Clock::now() +
            (connection.in.empty() ? first_request_limit_ : Clock::duration(whole_request_limit));
        return true;
    }

    void answer(Connection& connection, const IndexerRequest& request) {
        connection.out.clear();
        connection.sent = 0;
        if (request.kind == "S") {
            const bool building = state_.index.building.load();
            connection.out = frame_message(status_reply(building, in_use_total(state_.index)));
        } else if (request.kind == "Q" || (request.kind == "F" && request.first)) {
            append_query_answer(connection.out, state_.index, request);
        } else if (request.kind == "X") {
            const std::string line = frame_message(bye_reply);
            (void)::send(connection.fd.get(), line.data(), line.size(), MSG_NOSIGNAL);
            end_service(state_, indexer_exit_done);
        } else {
            connection.out = frame_message(bad_request_reply);
        }
    }

    // Sends what the socket takes; false when the peer is gone. Once the answer is out, the
    // requests that came behind it are answered.
    bool send_more(Connection& connection) {
        bool moved = false;
        while (connection.answering()) {
            const ssize_t sent =
                ::send(connection.fd.get(), connection.out.data() + connection.sent,
                       connection.out.size() - connection.sent, MSG_NOSIGNAL);
            if (sent > 0) {
                connection.sent += static_cast<size_t>(sent);
                moved = true;
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            return false;
        }
        if (connection.answering()) {
            if (moved) connection.deadline = Clock::now() + reply_stall_limit;
            return true;
        }
        connection.out = std::string();
        connection.sent = 0;
        return answer_whole_requests(connection);
    }

    // Reading while no answer is pending, writing while one is (a peer that closed its end
    // would otherwise wake the loop without end).
    void watch(uint64_t id, const Connection& connection) {
        epoll_event event{
            .events = connection.answering() ? uint32_t{EPOLLOUT} : uint32_t{EPOLLIN | EPOLLRDHUP},
            .data = {.u64 = id}};
        ::epoll_ctl(epoll_.get(), EPOLL_CTL_MOD, connection.fd.get(), &event);
    }

    void drop(uint64_t id) {
        const auto found = connections_.find(id);
        if (found == connections_.end()) return;
        if (--per_user_[found->second.uid] == 0) per_user_.erase(found->second.uid);
        connections_.erase(found);  // closing the descriptor leaves the epoll set too
    }

    void drop_overdue() {
        const Clock::time_point now = Clock::now();
        std::vector<uint64_t> overdue;
        for (const auto& [id, connection] : connections_) {
            if (connection.deadline <= now) overdue.push_back(id);
        }
        for (const uint64_t id : overdue) drop(id);
        if (accept_resume_ && *accept_resume_ <= now) {
            accept_resume_.reset();
            watch_listener(true);
        }
    }

    ServiceState& state_;
    UniqueFd listener_;
    UniqueFd epoll_;
    Clock::duration first_request_limit_;
    std::unordered_map<uint64_t, Connection> connections_;
    std::unordered_map<uid_t, size_t> per_user_;
    uint64_t next_id_ = 1;
    std::optional<Clock::time_point> accept_resume_;
};

// Many clients each hold a descriptor: take as many as the hard limit allows.
void raise_descriptor_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    (void)::setrlimit(RLIMIT_NOFILE, &limit);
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

    raise_descriptor_limit();
    start_watchdog(*state, config);
    start_build(*state, config);

    Result<UniqueFd> listener = listen_in_folder(state->folder_fd, indexer_socket_name, owner);
    if (!listener) end_service(*state, indexer_exit_no_socket);
    ClientLoop(*state, std::move(listener.value()), config.first_request_limit).run();
}

}  // namespace tovimar
