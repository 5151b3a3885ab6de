/*
 * Passes the recorded anchors through a second, separately locked set of live keys and turns those
 * that remain into landing points. The two locks are taken one after the other and never nested,
 * so there is no lock order to keep.
 */
#include "view/live_anchors.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "view/anchor_map.h"

namespace tovimar {
namespace {

std::mutex live_mutex;
// No set at all and an empty set differ: without one every key is live, with an empty one none is.
std::optional<std::set<std::string, std::less<>>> live;

}  // namespace

void replace_live_anchors(std::vector<std::string> keys) {
    // Built before locking, so readers wait only for the move.
    std::set<std::string, std::less<>> next(std::make_move_iterator(keys.begin()),
                                            std::make_move_iterator(keys.end()));
    std::lock_guard lock(live_mutex);
    live = std::move(next);
}

bool anchor_key_is_live(std::string_view key) {
    std::lock_guard lock(live_mutex);
    return !live || live->contains(key);
}

std::optional<CompanionPoint> perch_point_for_target(const PerchTarget& target) {
    const std::string key = perch_target_anchor_key(target);
    const std::optional<AnchorBounds> bounds = anchor_bounds(key);
    if (!bounds || !anchor_key_is_live(key)) return std::nullopt;
    if (target.kind == PerchKind::Pane && bounds->right - bounds->left < kMinPanePerchWidth)
        return std::nullopt;
    // Bounds from 100 to 160 with bottom 40 give the point (130, 39).
    return CompanionPoint{(bounds->left + bounds->right) / 2, bounds->bottom - 1};
}

std::vector<PerchTarget> resolve_companion_anchors(const std::vector<std::string>& keys) {
    std::vector<PerchTarget> targets;
    for (const std::string& key : keys) {
        std::optional<PerchTarget> target = perch_target_from_key(key);
        if (target && perch_point_for_target(*target)) targets.push_back(std::move(*target));
    }
    return targets;
}

std::vector<std::string> live_companion_anchor_keys() {
    std::vector<std::string> keys = anchor_keys();
    std::erase_if(keys, [](const std::string& key) { return !anchor_key_is_live(key); });
    return keys;
}

}  // namespace tovimar
