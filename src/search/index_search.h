#pragma once
// Name search as the program's views use it: the indexer answers when it runs (it is started and
// waited for when it does not), else the fallback search does, labelled with why. Blocks its
// worker thread for up to the overall limit plus the query; never call it on the UI thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "search/index_hit.h"
#include "search/indexer_protocol.h"

namespace tovimar {

struct IndexSearchResult {
    std::string label;  // "index", or the fallback's "{fd|walker} (index unavailable: {err})"
    std::vector<IndexHit> hits;
    std::optional<size_t> total;  // when `hits` are only the first of the answer: all it holds
};

struct IndexSearchLimits {
    std::chrono::milliseconds overall{75000};
    uint16_t first_check_ms = 30000;
    uint16_t later_check_ms = 5000;
    std::chrono::milliseconds recheck_pause{1000};
    // The fallback's roots without a scope; the default: `local_drive_roots`.
    std::function<std::vector<std::string>()> drive_roots;
    // The index sends the paths of this many hits at most and counts the rest.
    std::optional<size_t> first_hits;
    // The longest the caller waits for the index as a whole (connecting, starting, building,
    // answering) before the fallback runs; none: the waits above.
    std::optional<std::chrono::milliseconds> index_wait;
};

// The root folders of the local drives that exist (mount point + "/", "/" stays "/"), in drive
// order; network mounts are left out.
std::vector<std::string> local_drive_roots();

// Every hit whose name contains `needle` (sent as typed; the service trims it), within `scope`
// when given. When `index_wait` passes the fallback runs with "index did not answer within {}"
// (or "index still building"). Key-log lines "ensure_indexer -> {}" and
// "indexer state settle -> {}".
IndexSearchResult index_search(const std::string& needle, const std::optional<std::string>& scope,
                               const IndexSearchLimits& limits = {});

// How a view runs a name search (tests put their own in).
using NameSearch = std::function<IndexSearchResult(const std::string& needle,
                                                   const std::optional<std::string>& scope)>;

// "Some(true)", "Some(false)" or "None".
std::string readiness_log_text(IndexerReadiness readiness);

}  // namespace tovimar
