#include "search/index_query.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "data/utf8.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

// The volumes that can hold entries in `scope`: those mounted at or below it, and of those
// mounted above it only the deepest, since the others' trees stop at that mount point.
std::vector<size_t> volumes_for_scope(const IndexState& state,
                                      const std::optional<std::string>& scope) {
    std::vector<size_t> chosen;
    std::optional<size_t> deepest_holder;
    for (size_t i = 0; i < state.volumes.size(); ++i) {
        const std::string& mount = state.volumes[i].mount_point();
        if (!scope || PathRules::is_within(mount, *scope)) {
            chosen.push_back(i);
        } else if (PathRules::is_within(*scope, mount)) {
            if (!deepest_holder ||
                mount.size() > state.volumes[*deepest_holder].mount_point().size()) {
                deepest_holder = i;
            }
        }
    }
    if (deepest_holder) chosen.push_back(*deepest_holder);
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

std::vector<IndexHit> volume_hits(const IndexedVolume& volume, std::string_view needle,
                                  const std::optional<std::string>& scope) {
    std::vector<IndexHit> hits;
    for (const uint32_t record : scan_volume(volume, needle)) {
        std::optional<std::string> path = volume_entry_path(volume, record);
        if (!path) continue;
        if (scope && !PathRules::is_within(*path, *scope)) continue;
        hits.push_back({std::move(*path), volume.is_dir(record), volume.size(record)});
        if (hits.size() == index_hit_limit) break;
    }
    return hits;
}

std::vector<IndexHit> merge_by_turns(std::vector<std::vector<IndexHit>>& lists) {
    std::vector<IndexHit> merged;
    for (size_t turn = 0; merged.size() < index_hit_limit; ++turn) {
        bool took = false;
        for (auto& list : lists) {
            if (turn >= list.size() || merged.size() == index_hit_limit) continue;
            merged.push_back(std::move(list[turn]));
            took = true;
        }
        if (!took) break;
    }
    return merged;
}

}  // namespace

std::optional<std::vector<IndexHit>> query_index(const SharedIndex& index, std::string_view needle,
                                                 std::string_view scope_text) {
    std::optional<std::string> scope;
    if (scope_text != "-") {
        scope = PathRules::key(scope_text);
        if (*scope == "/") scope.reset();
    }
    std::shared_lock lock(index.lock);
    if (!index.state) return std::nullopt;
    const std::string lowered = lower_name(trim_white_space(needle));
    if (lowered.empty() || (scope && !PathRules::is_absolute(*scope))) {
        return std::vector<IndexHit>();
    }
    std::vector<std::vector<IndexHit>> lists;
    for (const size_t volume : volumes_for_scope(*index.state, scope)) {
        lists.push_back(volume_hits(index.state->volumes[volume], lowered, scope));
    }
    lock.unlock();
    return merge_by_turns(lists);
}

}  // namespace tovimar
