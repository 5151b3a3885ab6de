/*
 * Works out the bubble's place, badge and countdown from the companion state without changing it.
 * Placement rests on the estimated height, not a measured one, so the estimate has to keep up with
 * what the bubble draws.
 */
#include "view/model/companion_bubble.h"

#include <algorithm>

#include "data/translation.h"
#include "view/model/companion_messages.h"

namespace tovimar {

bool bubble_has_actions(const CompanionMessage& m) {
    return m.undo_history_id || m.offer_restart || m.offer_settings;
}

float bubble_estimated_height(const CompanionMessage& m) {
    if (m.short_line) return 34;
    return (m.detail.empty() ? 46.0f : 64.0f) + (bubble_has_actions(m) ? 32.0f : 0.0f);
}

BubblePlacement place_companion_bubble(const CompanionMessage& message, CompanionPoint mascot,
                                       float w, float h) {
    BubblePlacement out;
    const float height = bubble_estimated_height(message);
    const float d = mascot.y - 37;
    // In a window 1000 wide, a mascot at x 800 gives 760 > 692 and anchors right. The inset is
    // then 166, the bubble's right edge 834, the distance 34 and the pointer inset 28.
    out.right_anchored = mascot.x - 40 > w - 308;
    float distance = 0;
    if (out.right_anchored) {
        out.side_inset = std::max(w - mascot.x - 34, 8.0f);
        distance = (w - out.side_inset) - mascot.x;
    } else {
        out.side_inset = std::max(mascot.x - 40, 8.0f);
        distance = mascot.x - out.side_inset;
    }
    out.pointer_inset = std::clamp(distance - 6, 12.0f, 262.0f);
    // With the feet at y 100, d is 63; a 46 px bubble would start at 17, above the 44 px limit, so
    // it goes below with its top at 108.
    out.below = d - height < 44;
    if (out.below) {
        out.top = mascot.y + 8;
    } else {
        out.bottom_inset = std::max(h - d, 0.0f);
    }
    return out;
}

std::string companion_badge_text(const CompanionState& c) {
    if (!c.bubble || c.bubble->message.short_line) return {};
    const size_t n = c.queue.size() + c.overflow_count;
    if (n == 0) return {};
    const std::string count = std::to_string(n);
    return c.overflow_count > 0 ? tr_named("+{n} in Activity", {{"n", count}})
                                : tr_named("+{n}", {{"n", count}});
}

std::optional<float> companion_countdown_fraction(const CompanionBubble& bubble, MonoTime now) {
    // Leaving here also keeps the kUntilDismissed marker out of the division below.
    if (bubble.message.short_line || bubble.display_ms == kUntilDismissed) return std::nullopt;
    // A bubble visible for 1500 of 2000 ms has 0.25 left; the clamp holds an overdue one at 0.
    const double left = 1 - bubble_visible_ms(bubble, now) / static_cast<double>(bubble.display_ms);
    return static_cast<float>(std::clamp(left, 0.0, 1.0));
}

}  // namespace tovimar
