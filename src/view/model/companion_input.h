#pragma once
// What the user does to the mascot: clicks on it, the pointer near it, and switching it on or off.

#include <vector>

#include "view/model/companion_state.h"

namespace tovimar {

struct CompanionClickOutcome {
    // Sixteen quick clicks: it left in a huff; the settings get `pim_companion` off and
    // `pim_huffed` on, and `taken` become toast cards.
    bool left_in_huff = false;
    std::vector<CompanionMessage> taken;
};

// A click on its hit area in a window `window_width` px wide: a random gesture, then huffing (8
// to 11 quick clicks) and stomping (12 to 15) with a line each, and leaving at 16.
CompanionClickOutcome companion_on_click(CompanionState& c, float window_width, MonoTime now);

// The pointer moved to (x, y) in the window; true when the look offset changed (a repaint).
bool companion_look_at(CompanionState& c, CompanionPoint pointer, MonoTime now);

// Switched on: greets when it next finds its home, with the truce line after a huff
// (`was_huffed`: the stored `pim_huffed`).
void companion_turn_on(CompanionState& c, bool was_huffed);

// Switched off: leaves towards the nearer side at once; returns the messages it held.
std::vector<CompanionMessage> companion_turn_off(CompanionState& c, float window_width,
                                                 MonoTime now);

}  // namespace tovimar
