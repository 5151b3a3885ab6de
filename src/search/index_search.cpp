/*
 * Answers a name search from the index service when it can, and by walking folders when it cannot.
 * `ask_index` first tries a service that is already listening, then the slower way through a
 * status check that may start one, and gives either a result or an error text. Every error leads
 * `index_search` to `fallback_search`, which puts that text into the label, so the wording chosen
 * here is what a view shows. One deadline, the `cap`, is set at the start of `ask_index` and
 * handed to each index wait after it; the fallback is not bound by it.
 */
#include "search/index_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <thread>

#include "data/app_log.h"
#include "data/channel.h"
#include "data/translation.h"
#include "platform/mounts.h"
#include "platform/threads.h"
#include "search/fallback_search.h"
#include "search/indexer_client.h"

namespace tovimar {
namespace {

using Clock = std::chrono::steady_clock;

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A limit in milliseconds as the status shows it: whole seconds as "1 s".
std::string wait_text(std::chrono::milliseconds wait) {
    // 75000 gives "75 s", while 1500 is no whole number of seconds and gives "1500 ms".
    if (wait.count() % 1000 == 0) return std::to_string(wait.count() / 1000) + " s";
    return std::to_string(wait.count()) + " ms";
}

// The smaller of a check's own limit and the time left to the cap. With a limit of 30000 and
// 1200.4 ms left it gives 1201; once the cap has passed it gives 0. Clamping to `limit_ms` before
// the cast keeps the value within 16 bits.
uint16_t check_limit_ms(uint16_t limit_ms, AnswerDeadline cap) {
    if (!cap) return limit_ms;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*cap - Clock::now()).count();
    return static_cast<uint16_t>(std::clamp<int64_t>(left, 0, limit_ms));
}

// Asks again while the index is building. The deadline is looked at only between checks, so
// without a cap a check begun just before it can still run for its full limit. `Building` as the
// result means that the time ran out.
IndexerReadiness settle_readiness(const IndexSearchLimits& limits, Clock::time_point deadline,
                                  AnswerDeadline cap) {
    IndexerReadiness readiness = ensure_indexer_ready(check_limit_ms(limits.first_check_ms, cap));
    append_key_log("ensure_indexer -> " + readiness_log_text(readiness));
    while (readiness == IndexerReadiness::Building && Clock::now() < deadline) {
        // The pause is cut to the time left, so the loop does not sleep past its deadline.
        std::this_thread::sleep_for(
            std::min<Clock::duration>(limits.recheck_pause, deadline - Clock::now()));
        readiness = ensure_indexer_ready(check_limit_ms(limits.later_check_ms, cap));
    }
    append_key_log("indexer state settle -> " + readiness_log_text(readiness));
    return readiness;
}

// Hits are kept beside the status because `ask_index` must know whether some arrived before a
// failure.
struct QueryOutcome {
    IndexSearchResult result{"index", {}};
    Status answered;
};

QueryOutcome run_query(SocketStream& pipe, const std::string& needle,
                       const std::optional<std::string>& scope, const IndexSearchLimits& limits,
                       AnswerDeadline cap) {
    QueryOutcome outcome;
    std::optional<std::string_view> scope_view;
    if (scope) scope_view = *scope;
    const auto keep = [&](const IndexHit& hit) { outcome.result.hits.push_back(hit); };
    if (limits.first_hits) {
        const Result<uint64_t> total =
            send_first_hits_query(pipe, needle, scope_view, *limits.first_hits, keep, cap);
        if (total) outcome.result.total = *total;
        // Hits received before the error stay in the result.
        if (!total) outcome.answered = total.error();
    } else {
        outcome.answered = send_query(pipe, needle, scope_view, keep, cap);
    }
    return outcome;
}

// A failed answer loses its hits here, so a partial list is never passed off as the whole one.
Result<IndexSearchResult> answer_or_error(QueryOutcome outcome) {
    if (outcome.answered) return std::move(outcome.result);
    const std::string& message = outcome.answered.error().message;
    return Error{message.empty() ? "error" : message};
}

// The index's answer, or the error text that sends the search to the fallback. A running service
// gets the query at once; the status round trip (which starts a service) is only for a service
// that does not answer or is still building.
Result<IndexSearchResult> ask_index(const std::string& needle,
                                    const std::optional<std::string>& scope,
                                    const IndexSearchLimits& limits) {
    AnswerDeadline cap;
    if (limits.index_wait) cap = Clock::now() + *limits.index_wait;
    // A complete answer stands even when it comes late. Only an error is reworded, and only once
    // the cap has passed, since the time limit is then the reason to report.
    const auto capped = [&](Result<IndexSearchResult> answer) -> Result<IndexSearchResult> {
        if (answer || !cap || Clock::now() < *cap) return answer;
        return Error{"index did not answer within " + wait_text(*limits.index_wait)};
    };
    // A limit of zero means one connection attempt with no retry.
    if (std::optional<SocketStream> pipe = connect_indexer_pipe(std::chrono::milliseconds(0))) {
        QueryOutcome outcome = run_query(*pipe, needle, scope, limits, cap);
        // A service that sent hits and then failed is running, so its error is final and goes to
        // the fallback. A failure without hits, such as a refusal while building, goes on to the
        // status check instead.
        const bool heard = !outcome.result.hits.empty();
        if (outcome.answered || heard) {
            const std::string ready = readiness_log_text(IndexerReadiness::Ready);
            append_key_log("ensure_indexer -> " + ready);
            append_key_log("indexer state settle -> " + ready);
            return capped(answer_or_error(std::move(outcome)));
        }
    }
    // The cap has passed here, so `capped` replaces this text with the one about the wait.
    if (cap && Clock::now() >= *cap) return capped(Error{"indexer closed pipe mid-query"});
    // The overall limit counts from here, not from the start of the first attempt; the earlier of
    // it and the cap ends the settling.
    const Clock::time_point overall = Clock::now() + limits.overall;
    switch (settle_readiness(limits, cap ? std::min(overall, *cap) : overall, cap)) {
        case IndexerReadiness::Unavailable:
            return capped(Error{"index service unavailable"});
        case IndexerReadiness::Building:
            // Not passed through `capped`, so the label still says that a build was the cause.
            return Error{cap ? "index still building" : "index build timed out"};
        case IndexerReadiness::Ready:
            break;
    }
    std::chrono::milliseconds connect_limit = std::chrono::seconds(3);
    if (cap) {
        connect_limit =
            std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*cap - Clock::now()),
                       std::chrono::milliseconds(0), connect_limit);
    }
    // The query is sent afresh on a new connection; nothing from the first attempt is carried
    // over.
    std::optional<SocketStream> pipe = connect_indexer_pipe(connect_limit);
    if (!pipe) return capped(Error{"indexer pipe not available"});
    return capped(answer_or_error(run_query(*pipe, needle, scope, limits, cap)));
}

IndexSearchResult fallback_search(const std::string& needle, const std::optional<std::string>& scope,
                                  const std::string& error, const IndexSearchLimits& limits) {
    std::vector<std::string> roots;
    if (scope) {
        roots.push_back(*scope);
    } else {
        roots = limits.drive_roots ? limits.drive_roots() : local_drive_roots();
    }
    // The thread is detached, so it owns copies of the needle and roots and shares the channel,
    // which lives until both sides have let go of it.
    auto batches = std::make_shared<Channel<FallbackBatch>>();
    spawn_named_thread("index-search-fallback", [needle, roots, batches] {
        run_fallback_name_search(needle, roots, batches);
    }).detach();
    // This label remains only if the channel ends before any batch arrives.
    IndexSearchResult result{tr_named("walker (index unavailable: {err})", {{"err", error}}), {}};
    while (std::optional<FallbackBatch> batch = batches->recv()) {
        result.label = batch->source + " (index unavailable: " + error + ")";
        // Each batch replaces the hits of the one before, so the last one received is the result.
        result.hits.clear();
        for (const FallbackHit& hit : batch->hits) result.hits.push_back({hit.path, hit.is_dir, 0});
        if (batch->final) break;
    }
    return result;
}

}  // namespace

std::vector<std::string> local_drive_roots() {
    std::vector<std::string> roots;
    for (const DriveMount& drive : list_drive_mounts()) {
        // Skipped before `is_folder`, so no `stat` is made on a network mount, where it could
        // hang.
        if (drive.remote) continue;
        std::string root = drive.mount_point;
        if (root.empty() || root.back() != '/') root += '/';
        if (is_folder(root)) roots.push_back(std::move(root));
    }
    return roots;
}

std::string readiness_log_text(IndexerReadiness readiness) {
    switch (readiness) {
        case IndexerReadiness::Ready:
            return "Some(true)";
        case IndexerReadiness::Building:
            return "Some(false)";
        case IndexerReadiness::Unavailable:
            break;
    }
    return "None";
}

IndexSearchResult index_search(const std::string& needle, const std::optional<std::string>& scope,
                               const IndexSearchLimits& limits) {
    Result<IndexSearchResult> answer = ask_index(needle, scope, limits);
    if (answer) return std::move(answer).value();
    return fallback_search(needle, scope, answer.error().message, limits);
}

}  // namespace tovimar
