#pragma once
// The client side of the indexer: one connection per request, framed messages, the reading of a
// query answer, and making sure a service runs (starting one when none answers).

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/local_socket.h"
#include "platform/result.h"
#include "search/index_hit.h"
#include "search/indexer_protocol.h"
#include "search/indexer_start.h"

namespace tovimar {

// The service's socket in this user's runtime folder; none when no safe folder exists.
std::optional<std::string> indexer_socket_path();

// Connects within `limit`, trying every 50 ms (once for a zero limit). A service running as
// neither this user nor root is refused (someone else's socket in our place).
std::optional<SocketStream> connect_indexer_pipe(
    std::chrono::milliseconds limit = std::chrono::seconds(3));

// One framed message, sent at once; a text over the size limit is refused unsent.
Status write_pipe_message(SocketStream& pipe, std::string_view text);

// The next message's bytes; none when the read fails or is cut short or the length is refused.
std::optional<std::string> read_pipe_message(SocketStream& pipe);

// The point past which a reader stops waiting for an answer; none: each line may take
// `answer_line_limits`, so a service that hangs still ends the wait.
using AnswerDeadline = std::optional<std::chrono::steady_clock::time_point>;
inline constexpr FrameLimits answer_line_limits{std::chrono::seconds(30), std::chrono::seconds(10)};

// Reads a "Q" answer to its "D" line, handing each hit over as it arrives. Fails with
// "indexer closed pipe mid-query" (also when the deadline passes first), the service's "E"
// text, or "indexer sent too many hits" when more "H" lines come than a service may send.
Status read_query_answer(SocketStream& pipe, const std::function<void(const IndexHit&)>& on_hit,
                         AnswerDeadline deadline = std::nullopt);

// Asks for the status, starting the service on the first pass when nobody answers, and asks
// again every 400 ms until `limit_ms` has passed; no connect or answer waits past that limit. A
// start through pkexec that the user declines makes the service unavailable at once. One start at a
// time per process: while a started service process lives, no second one is started.
IndexerReadiness ensure_indexer_ready(uint16_t limit_ms);

// Sends one name query (`scope` none for every volume) and reads its answer as
// `read_query_answer` does.
Status send_query(SocketStream& pipe, std::string_view needle,
                  std::optional<std::string_view> scope,
                  const std::function<void(const IndexHit&)>& on_hit,
                  AnswerDeadline deadline = std::nullopt);

// Sends a query for its first `count` hits and reads the answer as `read_query_answer` does
// (more than `count` hits are too many); the number of hits the whole answer holds.
Result<uint64_t> send_first_hits_query(SocketStream& pipe, std::string_view needle,
                                       std::optional<std::string_view> scope, size_t count,
                                       const std::function<void(const IndexHit&)>& on_hit,
                                       AnswerDeadline deadline = std::nullopt);

// Whether a failed query failed because the service is still building its index.
bool failed_while_building(const Status& query);

// Body of the thread "indexer-prewarm": gets the service going before the first query.
void prewarm_indexer();

// Test seam: until cleared (none), starts take these facts instead of this machine's; pkexec is
// still looked up on PATH.
void override_indexer_start_facts_for_tests(std::optional<IndexerStartFacts> facts);

}  // namespace tovimar
