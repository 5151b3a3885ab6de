#pragma once
// The indexer's answer to a name query: every indexed file or folder whose lower-case name
// contains the needle, optionally only within one folder.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "search/index_hit.h"
#include "search/volume_index.h"

namespace tovimar {

// Hits kept per volume, and over all volumes together.
inline constexpr size_t index_hit_limit = 50000;

// Hits in volume order taking turns (first hit of each volume, then the second of each, …).
// `needle` is trimmed and lower-cased; blank matches nothing. `scope` "-" means every volume;
// any other text is a folder (trailing "/" dropped, case kept; "/" is everything) and only that
// folder and what lies below it are returned. None while no index exists. The read lock is
// held only inside the call.
std::optional<std::vector<IndexHit>> query_index(const SharedIndex& index, std::string_view needle,
                                                 std::string_view scope);

// The first `wanted` hits of the same answer, and how many hits it holds in all.
struct IndexAnswer {
    std::vector<IndexHit> hits;
    size_t total = 0;
};
std::optional<IndexAnswer> query_index_first(const SharedIndex& index, std::string_view needle,
                                             std::string_view scope, size_t wanted);

}  // namespace tovimar
