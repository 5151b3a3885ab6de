/*
 * Speaks to the index service over a local socket: it connects, starts the service if nothing
 * answers, asks for its state, and turns answer lines into calls of a hit callback.
 * `ensure_indexer_ready` joins the status request with the start, whose child process is
 * remembered in one `PendingStart` shared by the whole process. A query needs a stream from
 * `connect_indexer_pipe`; the request is written first and the answer is then read until a line
 * ends it or a read fails.
 */
#include "search/indexer_client.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/runtime_dir.h"
#include "search/index_query.h"

namespace tovimar {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto connect_retry = std::chrono::milliseconds(50);
constexpr auto readiness_pause = std::chrono::milliseconds(400);

// pkexec's own codes for a declined prompt (126) and a missing authorisation or agent (127).
bool pkexec_declined(int code) { return code == 126 || code == 127; }

// What is known of the last start; every access holds `mutex`. `through_pkexec` belongs to `child`
// and must change with it, since it decides how that child's exit code is read.
struct PendingStart {
    std::mutex mutex;
    std::shared_ptr<const ChildExit> child;
    bool through_pkexec = false;
    std::optional<IndexerStartFacts> facts_for_tests;
};

PendingStart& pending_start() {
    static PendingStart pending;
    return pending;
}

// Starts the service unless one this process started still runs; false when it cannot start.
bool start_indexer() {
    PendingStart& pending = pending_start();
    // Held until the child is stored, so two threads cannot both find none running and start two.
    std::lock_guard lock(pending.mutex);
    // A child still waiting at a password prompt counts as running, so no second prompt opens.
    if (pending.child && pending.child->running()) return true;
    const std::optional<std::string> exe = current_exe_path();
    if (!exe) return false;
    std::optional<std::string> pkexec;
    IndexerStartFacts facts;
    if (pending.facts_for_tests) {
        facts = *pending.facts_for_tests;
        pkexec = find_on_path("pkexec");
    } else {
        facts = current_indexer_start_facts(pkexec);
    }
    const IndexerStartRoute route = choose_indexer_start(facts);
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::optional<std::string> runtime;
    // An empty variable is treated like an unset one.
    if (xdg && *xdg) runtime = xdg;
    const ProcessSpec spec{
        .argv = indexer_start_argv(route, *exe, pkexec.value_or(""), runtime),
        .working_dir = "/",
    };
    auto child = spawn_detached_watched(spec);
    if (!child) return false;
    pending.child = std::move(child.value());
    pending.through_pkexec = route == IndexerStartRoute::Pkexec;
    return true;
}

// Exit codes 126 and 127 count as a refusal only when the start went through pkexec. A child that
// is still running has no code yet, so the answer is false while a prompt is open.
bool start_declined() {
    PendingStart& pending = pending_start();
    std::lock_guard lock(pending.mutex);
    if (!pending.child || !pending.through_pkexec) return false;
    const std::optional<int> code = pending.child->code();
    return code && pkexec_declined(*code);
}

constexpr auto connect_limit = std::chrono::seconds(3);

// Rounded up, so 0.3 ms left counts as 1 ms, and never negative once the moment has passed.
std::chrono::milliseconds time_left(Clock::time_point until) {
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()),
                    std::chrono::milliseconds(0));
}

// Every wait of a read ends at `deadline`, or each line gets `answer_line_limits`.
FrameLimits line_limits(AnswerDeadline deadline) {
    if (!deadline) return answer_line_limits;
    // Worked out anew for each line, so a long answer as a whole ends at the deadline.
    const std::chrono::milliseconds left = time_left(*deadline);
    return {left, left};
}

// No connection, a failed write and a missing reply all give none, which `ensure_indexer_ready`
// takes as a service that is not answering. Connecting may use at most 3 s; the reply gets
// whatever time is then left.
std::optional<IndexerReadiness> ask_status(Clock::time_point until) {
    std::optional<SocketStream> pipe =
        connect_indexer_pipe(std::min<std::chrono::milliseconds>(connect_limit, time_left(until)));
    if (!pipe || !write_pipe_message(*pipe, "S")) return std::nullopt;
    const std::optional<std::string> reply = read_frame(*pipe, line_limits(until));
    if (!reply) return std::nullopt;
    return parse_status_reply(*reply);
}

}  // namespace

std::optional<std::string> indexer_socket_path() {
    const Result<std::string> folder = ensure_runtime_dir();
    if (!folder) return std::nullopt;
    return PathRules::join(*folder, indexer_socket_name);
}

// Tries at least once, whatever the limit, and looks at the clock only after a failed try. A limit
// of 120 ms thus gives tries at about 0, 50, 100 and 150 ms.
std::optional<SocketStream> connect_indexer_pipe(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    const std::optional<std::string> path = indexer_socket_path();
    for (;;) {
        if (path) {
            Result<UniqueFd> fd = connect_local_socket(*path);
            if (fd) {
                const std::optional<uid_t> uid = socket_peer_uid(fd->get());
                // Only a service run by this user or by root is accepted; one started through
                // pkexec runs as root. Any other peer's connection is dropped and the loop goes
                // on.
                if (uid && (*uid == ::geteuid() || *uid == 0)) {
                    return SocketStream(std::move(fd.value()));
                }
            }
        }
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(connect_retry);
    }
}

Status write_pipe_message(SocketStream& pipe, std::string_view text) {
    // Checked before anything is queued, so the stream is unchanged by a message that is too long.
    if (text.size() > max_message_bytes) return Error{"message too long", EMSGSIZE};
    if (Status queued = pipe.write(frame_message(text)); !queued) return queued;
    return pipe.flush();
}

std::optional<std::string> read_pipe_message(SocketStream& pipe) { return read_frame(pipe); }

namespace {

// Reads an answer to its "D" line; the count that line gives.
Result<uint64_t> read_answer(SocketStream& pipe, size_t most_hits,
                             const std::function<void(const IndexHit&)>& on_hit,
                             AnswerDeadline deadline) {
    size_t hits = 0;
    // Kept across the lines: tens of thousands of hits cost no allocation each.
    std::string line;
    QueryAnswerLine answer;
    for (;;) {
        // A read that runs out of time ends here too, with the same text as a closed connection.
        if (!read_frame_into(pipe, line, line_limits(deadline))) {
            return Error{"indexer closed pipe mid-query"};
        }
        parse_query_answer_line(line, answer);
        switch (answer.kind) {
            case QueryAnswerLine::Kind::Hit:
                // The hit over the limit is refused before `on_hit` sees it, but the earlier ones
                // have already been handed over.
                if (++hits > most_hits) return Error{"indexer sent too many hits"};
                on_hit(answer.hit);
                break;
            case QueryAnswerLine::Kind::Done:
                return answer.count;
            case QueryAnswerLine::Kind::Failed:
                return Error{answer.error};
            // Lines of other kinds are skipped and do not end the answer.
            case QueryAnswerLine::Kind::Other:
                break;
        }
    }
}

// A service that refused the connection may have said why before the request went out.
Status refusal_or(SocketStream& pipe, Status failed_write) {
    std::string line;
    constexpr FrameLimits said_already{std::chrono::milliseconds(10),
                                       std::chrono::milliseconds(10)};
    if (read_frame_into(pipe, line, said_already)) {
        const QueryAnswerLine answer = parse_query_answer_line(line);
        // Only a failure line takes the place of the write error; silence or any other line leaves
        // that error as it was.
        if (answer.kind == QueryAnswerLine::Kind::Failed) return Error{answer.error};
    }
    return failed_write;
}

}  // namespace

// The count is dropped, as a caller of the full query receives every hit. `index_hit_limit` is
// also where the query side stops counting, so a full answer fits.
Status read_query_answer(SocketStream& pipe, const std::function<void(const IndexHit&)>& on_hit,
                         AnswerDeadline deadline) {
    const Result<uint64_t> read = read_answer(pipe, index_hit_limit, on_hit, deadline);
    if (!read) return read.error();
    return {};
}

// Returns the first status heard, `Building` included, so waiting for a build is up to the caller.
// The start is tried on the first pass only; later passes just ask again. Even with a limit of 0
// the service is asked once and, if unheard, started before `Unavailable` is returned.
IndexerReadiness ensure_indexer_ready(uint16_t limit_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limit_ms);
    for (int pass = 1;; ++pass) {
        if (const std::optional<IndexerReadiness> status = ask_status(deadline)) return *status;
        if (pass == 1 && !start_indexer()) return IndexerReadiness::Unavailable;
        // A declined prompt ends the wait at once, without using up the limit.
        if (start_declined() || Clock::now() >= deadline) return IndexerReadiness::Unavailable;
        std::this_thread::sleep_for(
            std::min<Clock::duration>(readiness_pause, deadline - Clock::now()));
    }
}

Status send_query(SocketStream& pipe, std::string_view needle,
                  std::optional<std::string_view> scope,
                  const std::function<void(const IndexHit&)>& on_hit, AnswerDeadline deadline) {
    if (Status sent = write_pipe_message(pipe, query_request(needle, scope)); !sent) {
        return refusal_or(pipe, sent);
    }
    return read_query_answer(pipe, on_hit, deadline);
}

Result<uint64_t> send_first_hits_query(SocketStream& pipe, std::string_view needle,
                                       std::optional<std::string_view> scope, size_t count,
                                       const std::function<void(const IndexHit&)>& on_hit,
                                       AnswerDeadline deadline) {
    if (Status sent = write_pipe_message(pipe, first_hits_request(needle, scope, count)); !sent) {
        return refusal_or(pipe, sent).error();
    }
    // `count` also caps the hits accepted, while the number returned comes from the closing line
    // and may be larger than the number of hits delivered.
    return read_answer(pipe, count, on_hit, deadline);
}

// The message lost its "E" and tab when the line was parsed, so they are put back to compare it
// with the whole reply.
bool failed_while_building(const Status& query) {
    return !query && "E\t" + query.error().message == building_reply;
}

// Blocks its caller like any readiness check; the result is dropped because only the start matters
// here.
void prewarm_indexer() { (void)ensure_indexer_ready(30000); }

// Takes effect at the next start; a child already running is left alone. None brings back the real
// facts.
void override_indexer_start_facts_for_tests(std::optional<IndexerStartFacts> facts) {
    PendingStart& pending = pending_start();
    std::lock_guard lock(pending.mutex);
    pending.facts_for_tests = facts;
}

}  // namespace tovimar
