#include "search/index_query.h"

#include <algorithm>
#include <limits>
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

// For a volume mounted above the scope: which records lie in the scope, told from their names
// without building their paths (most of a big volume's hits lie outside). Each folder's answer
// is kept, so a record costs a walk up to the nearest folder already decided.
class ScopeFilter {
public:
    ScopeFilter(const IndexedVolume& volume, const std::string& scope)
        : volume_(volume), scope_(scope), states_(volume.record_count(), kUnknown) {
        const std::string& mount = volume.mount_point();
        root_state_ = kAncestor + static_cast<uint32_t>(mount == "/" ? 0 : mount.size());
    }

    // Whether the record's path is the scope or lies below it. Records whose chain of folders
    // is broken may pass: their paths cannot be built.
    bool contains(uint32_t record) {
        chain_.clear();
        uint32_t state = kOutside;
        bool keep = true;
        for (uint32_t current = record;;) {
            if (current == kRootRecord) {
                state = root_state_;
                break;
            }
            if (current >= states_.size()) break;
            if (states_[current] != kUnknown) {
                state = states_[current];
                break;
            }
            if (chain_.size() >= kMaxDepth) {
                keep = false;  // a deeper folder may still be fine for others
                break;
            }
            chain_.push_back(current);
            const uint32_t parent = volume_.parent(current);
            if (parent == current) break;
            current = parent;
        }
        for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
            state = child_state(state, volume_.name(*it));
            if (keep) states_[*it] = state;
        }
        return state == kInside;
    }

private:
    // kAncestor + n: the path is the scope's first n bytes and the scope goes on with "/".
    static constexpr uint32_t kUnknown = 0, kOutside = 1, kInside = 2, kAncestor = 3;
    static constexpr size_t kMaxDepth = 256;  // as deep as a path is built

    // The state of an entry called `name` in a folder whose state is `parent`, as
    // PathRules::is_within would tell from the paths.
    uint32_t child_state(uint32_t parent, std::string_view name) const {
        if (parent < kAncestor) return parent;
        const size_t start = parent - kAncestor + 1;  // past the "/"
        const size_t rest = scope_.size() - start;
        if (name.size() > rest) {
            const bool inside =
                scope_.compare(start, rest, name.substr(0, rest)) == 0 && name[rest] == '/';
            return inside ? kInside : kOutside;
        }
        if (scope_.compare(start, name.size(), name) != 0) return kOutside;
        const size_t end = start + name.size();
        if (end == scope_.size()) return kInside;
        return scope_[end] == '/' ? kAncestor + static_cast<uint32_t>(end) : kOutside;
    }

    const IndexedVolume& volume_;
    const std::string& scope_;
    std::vector<uint32_t> states_;
    uint32_t root_state_ = kOutside;
    std::vector<uint32_t> chain_;
};

std::vector<IndexHit> volume_hits(const IndexedVolume& volume, std::string_view needle,
                                  const std::optional<std::string>& scope) {
    // A volume mounted at or below the scope lies wholly inside it, so its first records are
    // its hits (unless some have no path: then all are looked at).
    std::optional<ScopeFilter> filter;
    if (scope && !PathRules::is_within(volume.mount_point(), *scope))
        filter.emplace(volume, *scope);
    const size_t wanted = filter ? std::numeric_limits<size_t>::max() : index_hit_limit;
    std::vector<uint32_t> records = scan_volume(volume, needle, wanted);
    bool whole = records.size() < wanted;
    std::vector<IndexHit> hits;
    for (size_t i = 0; i < records.size() && hits.size() < index_hit_limit; ++i) {
        if (filter && !filter->contains(records[i])) continue;
        std::optional<std::string> path = volume_entry_path(volume, records[i]);
        if (!path) {
            if (!whole) {
                // The whole list begins with the same records: go on from here in it.
                records = scan_volume(volume, needle);
                whole = true;
            }
            continue;
        }
        hits.push_back({std::move(*path), volume.is_dir(records[i]), volume.size(records[i])});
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
