#pragma once
// Where the mascot's speech bubble goes and what it shows besides the text: beside the mascot,
// anchored at the nearer window side, above it or (without room) below it, with a pointer
// towards it; the queue badge and the countdown.

#include <string>

#include "view/model/companion_state.h"

namespace tovimar {

struct BubblePlacement {
    bool right_anchored = false;
    float side_inset = 0;  // from the window's left, or right when right-anchored
    bool below = false;
    float top = 0;            // when below
    float bottom_inset = 0;   // from the window's bottom, when above
    float pointer_inset = 0;  // from the bubble's anchored side
};

// Estimated height: 34 px for a short line, 46 for a notification (64 with detail), 32 more with
// action buttons.
float bubble_estimated_height(const CompanionMessage& message);
bool bubble_has_actions(const CompanionMessage& message);

// For the mascot's feet at `mascot` in a window of w × h px.
BubblePlacement place_companion_bubble(const CompanionMessage& message, CompanionPoint mascot,
                                       float w, float h);

// "+{n} in Activity" with overflow, "+{n}" without, where n counts the queue and the overflow;
// empty when n is 0 or the bubble is a short line.
std::string companion_badge_text(const CompanionState& c);

// The countdown bar's width fraction (1 full, 0 spent); none for a short line or a bubble
// without end.
std::optional<float> companion_countdown_fraction(const CompanionBubble& bubble, MonoTime now);

// The sprite box's top-left corner for the feet at `mascot`.
inline CompanionPoint companion_sprite_origin(CompanionPoint mascot) {
    return {mascot.x - 23, mascot.y - 28.333f};
}

}  // namespace tovimar
