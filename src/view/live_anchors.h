#pragma once
// Which anchors exist in the current frame, and where the mascot lands on them. The live set is
// process-wide and behind its own lock; the window replaces it whole each refresh. Before the
// first replacement every key counts as live.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/model/companion_state.h"

namespace tovimar {

void replace_live_anchors(std::vector<std::string> keys);
bool anchor_key_is_live(std::string_view key);

// Pane anchors narrower than this are no perch.
inline constexpr float kMinPanePerchWidth = 38;

// The landing point on the target's anchor (x the middle, y one above its bottom), when the
// anchor was painted, is live and, for a pane, at least 38 px wide.
std::optional<CompanionPoint> perch_point_for_target(const PerchTarget& target);

// The targets named by `keys` that are live and have a landing point, in the keys' order;
// other keys are skipped.
std::vector<PerchTarget> resolve_companion_anchors(const std::vector<std::string>& keys);

// The anchor map's keys that are live now, in key order.
std::vector<std::string> live_companion_anchor_keys();

}  // namespace tovimar
