#include "search/index_query.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "data/utf8.h"
#include "platform/paths.h"
#include "platform/split_work.h"

namespace tovimar {
namespace {

// The volumes that can hold entries in `scope`: those mounted at or below it, and of those
// mounted above it only the deepest, since the others' trees stop at that mount point. When a
// volume is mounted at the scope itself, the one above can add only the scope folder, so it is
// left out unless that folder's name holds the needle.
std::vector<size_t> volumes_for_scope(const IndexState& state,
                                      const std::optional<std::string>& scope,
                                      std::string_view lowered_needle) {
    std::vector<size_t> chosen;
    std::optional<size_t> deepest_holder;
    bool mounted_at_scope = false;
    for (size_t i = 0; i < state.volumes.size(); ++i) {
        const std::string& mount = state.volumes[i].mount_point();
        if (!scope || PathRules::is_within(mount, *scope)) {
            chosen.push_back(i);
            mounted_at_scope |= scope && mount == *scope;
        } else if (PathRules::is_within(*scope, mount)) {
            if (!deepest_holder ||
                mount.size() > state.volumes[*deepest_holder].mount_point().size()) {
                deepest_holder = i;
            }
        }
    }
    const bool holder_adds_nothing =
        mounted_at_scope &&
        lower_name(PathRules::last_component(*scope)).find(lowered_needle) == std::string::npos;
    if (deepest_holder && !holder_adds_nothing) chosen.push_back(*deepest_holder);
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// Answers about records that follow from the answer for their folder, kept for every folder a
// walk passes, so that a record costs a walk up to the nearest folder already answered. `Rule`
// gives the root folder's answer (`root`) and a record's answer from its folder's (`child`,
// which keeps `kBroken`); a broken chain, or one longer than a path's names, answers `kBroken`.
// Answers are never 0.
template <typename Rule>
class ChainAnswers {
public:
    static constexpr uint32_t kBroken = 1;

    ChainAnswers(const IndexedVolume& volume, Rule rule)
        : volume_(volume), rule_(std::move(rule)), answers_(volume.record_count(), kUnknown) {}

    uint32_t answer(uint32_t record) {
        chain_.clear();
        uint32_t answer = kBroken;
        bool keep = true;
        for (uint32_t current = record;;) {
            if (current == kRootRecord) {
                answer = rule_.root();
                break;
            }
            if (current >= answers_.size()) break;
            if (answers_[current] != kUnknown) {
                answer = answers_[current];
                break;
            }
            if (chain_.size() >= kMaxPathNames) {
                keep = false;  // a deeper folder may still be fine for others
                break;
            }
            chain_.push_back(current);
            const uint32_t parent = volume_.parent(current);
            if (parent == current) break;
            current = parent;
        }
        for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
            answer = rule_.child(answer, *it);
            if (keep) answers_[*it] = answer;
        }
        return answer;
    }

private:
    static constexpr uint32_t kUnknown = 0;

    const IndexedVolume& volume_;
    Rule rule_;
    std::vector<uint32_t> answers_;
    std::vector<uint32_t> chain_;
};

// For a volume mounted above the scope: whether a record lies in the scope, told from the names
// on its chain without building its path (most of a big volume's hits lie outside).
class ScopeRule {
public:
    // kAncestor + n: the path is the scope's first n bytes and the scope goes on with "/".
    static constexpr uint32_t kOutside = 1, kInside = 2, kAncestor = 3;

    ScopeRule(const IndexedVolume& volume, const std::string& scope)
        : volume_(volume), scope_(scope) {}

    uint32_t root() const {
        const std::string& mount = volume_.mount_point();
        return kAncestor + static_cast<uint32_t>(mount == "/" ? 0 : mount.size());
    }

    // As PathRules::is_within would tell from the paths.
    uint32_t child(uint32_t parent, uint32_t record) const {
        if (parent < kAncestor) return parent;
        const std::string_view name = volume_.name(record);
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

private:
    const IndexedVolume& volume_;
    const std::string& scope_;
};
static_assert(ScopeRule::kOutside == ChainAnswers<ScopeRule>::kBroken);

// Whether a record has a path (`entry_has_path`): its answer is its depth + 2.
class PathRule {
public:
    explicit PathRule(const IndexedVolume& volume) : volume_(volume) {}

    uint32_t root() const { return 2; }

    uint32_t child(uint32_t parent, uint32_t record) const {
        const uint32_t broken = ChainAnswers<PathRule>::kBroken;
        if (parent == broken || !volume_.in_use(record) || !volume_.has_name(record)) return broken;
        return parent - 2 + 1 > kMaxPathNames ? broken : parent + 1;
    }

private:
    const IndexedVolume& volume_;
};

// Whether hits have a path: asked of each hit alone while few have been asked, then through
// answers kept per folder, once enough hits are asked to repay a list as long as the volume.
class PathCheck {
public:
    explicit PathCheck(const IndexedVolume& volume) : volume_(volume) {}

    bool has_path(uint32_t record) {
        constexpr size_t records_per_ask = 256;
        if (!kept_ && ++asked_ * records_per_ask < volume_.record_count()) {
            return entry_has_path(volume_, record);
        }
        if (!kept_) kept_.emplace(volume_, PathRule(volume_));
        return kept_->answer(record) != ChainAnswers<PathRule>::kBroken;
    }

private:
    const IndexedVolume& volume_;
    size_t asked_ = 0;
    std::optional<ChainAnswers<PathRule>> kept_;
};

// The hits of one volume in record order; a path is built only for a hit that is taken.
class VolumeHits {
public:
    VolumeHits(const IndexedVolume& volume, std::string_view needle,
               const std::optional<std::string>& scope)
        : volume_(volume), needle_(needle), paths_(volume) {
        // A volume mounted at or below the scope lies wholly inside it, so its first records
        // are its hits (unless some have no path: then all are looked at).
        if (scope && !PathRules::is_within(volume.mount_point(), *scope)) {
            filter_.emplace(volume, ScopeRule(volume, *scope));
        }
        const size_t wanted = filter_ ? std::numeric_limits<size_t>::max() : index_hit_limit;
        records_ = scan_volume(volume, needle, wanted);
        whole_ = records_.size() < wanted;
    }

    // The next hit's record: in the scope, with a path.
    std::optional<uint32_t> next() {
        for (;;) {
            if (at_ == records_.size()) {
                if (whole_ || !skipped_) return std::nullopt;
                // The whole list begins with the same records: go on from here in it.
                records_ = scan_volume(volume_, needle_);
                whole_ = true;
                continue;
            }
            const uint32_t record = records_[at_++];
            if (filter_ && filter_->answer(record) != ScopeRule::kInside) continue;
            if (!paths_.has_path(record)) {
                skipped_ = true;
                continue;
            }
            return record;
        }
    }

    const IndexedVolume& volume() const { return volume_; }

private:
    const IndexedVolume& volume_;
    std::string_view needle_;
    std::optional<ChainAnswers<ScopeRule>> filter_;
    PathCheck paths_;
    std::vector<uint32_t> records_;
    size_t at_ = 0;
    bool whole_ = false;
    bool skipped_ = false;
};

struct TakenHit {
    const IndexedVolume* volume;
    uint32_t record;
};

// Hits taken by turns (the first of each volume, then the second of each, …) up to the limit;
// the first `wanted` of them are kept, the rest only counted.
std::vector<TakenHit> merge_by_turns(std::vector<VolumeHits>& sources, size_t wanted,
                                     size_t& total) {
    std::vector<TakenHit> taken;
    taken.reserve(std::min(wanted, index_hit_limit));
    std::vector<bool> ended(sources.size(), false);
    size_t open = sources.size();
    total = 0;
    while (open > 0 && total < index_hit_limit) {
        for (size_t i = 0; i < sources.size() && total < index_hit_limit; ++i) {
            if (ended[i]) continue;
            if (const std::optional<uint32_t> record = sources[i].next()) {
                if (total < wanted) taken.push_back({&sources[i].volume(), *record});
                ++total;
            } else {
                ended[i] = true;
                --open;
            }
        }
    }
    return taken;
}

// The hits with their paths, built on several cores when there are many.
std::vector<IndexHit> with_paths(const std::vector<TakenHit>& taken) {
    constexpr size_t min_split_hits = 4096;  // fewer are built faster than threads start
    std::vector<IndexHit> hits(taken.size());
    run_split(
        taken.size(),
        [&](size_t, size_t begin, size_t end) {
            std::vector<EntryPaths> paths;  // one per volume met, in the order met
            for (size_t i = begin; i < end; ++i) {
                const IndexedVolume& volume = *taken[i].volume;
                const uint32_t record = taken[i].record;
                auto kept = std::find_if(paths.begin(), paths.end(), [&](const EntryPaths& p) {
                    return &p.volume() == &volume;
                });
                if (kept == paths.end()) {
                    paths.emplace_back(volume);
                    kept = paths.end() - 1;
                }
                hits[i] = IndexHit{kept->path(record).value_or(""), volume.is_dir(record),
                                   volume.size(record)};
            }
        },
        min_split_hits);
    return hits;
}

}  // namespace

std::optional<IndexAnswer> query_index_first(const SharedIndex& index, std::string_view needle,
                                             std::string_view scope_text, size_t wanted) {
    std::optional<std::string> scope;
    if (scope_text != "-") {
        scope = PathRules::key(scope_text);
        if (*scope == "/") scope.reset();
    }
    std::shared_lock lock(index.lock);
    if (!index.state) return std::nullopt;
    const std::string lowered = lower_name(trim_white_space(needle));
    if (lowered.empty() || (scope && !PathRules::is_absolute(*scope))) return IndexAnswer();
    std::vector<VolumeHits> sources;
    for (const size_t volume : volumes_for_scope(*index.state, scope, lowered)) {
        sources.emplace_back(index.state->volumes[volume], lowered, scope);
    }
    IndexAnswer answer;
    answer.hits = with_paths(merge_by_turns(sources, wanted, answer.total));
    return answer;
}

std::optional<std::vector<IndexHit>> query_index(const SharedIndex& index, std::string_view needle,
                                                 std::string_view scope) {
    std::optional<IndexAnswer> answer = query_index_first(index, needle, scope, index_hit_limit);
    if (!answer) return std::nullopt;
    return std::move(answer->hits);
}

}  // namespace tovimar
