#pragma once
// The mascot's clock: the per-frame step (appearance, following perches, flights, jumps, due
// messages) and the slower tick (bubble expiry, click streaks, sleep, blinks, wandering).

#include "view/model/companion_state.h"

namespace tovimar {

// One frame; the caller sets `reduced_motion` and `overlay_open` first and asks for another frame
// while `companion_animating` holds.
void companion_frame_step(CompanionState& c, MonoTime now);

struct CompanionTickInputs {
    bool countdown = false;      // `pim_countdown`
    bool window_active = false;  // the main window is the active window
    bool tasks_running = false;  // a background task of the workspace runs
};

struct CompanionTickResult {
    bool active = false;  // shown or flying off: the task goes on
    bool redraw = false;
};

CompanionTickResult companion_tick(CompanionState& c, const CompanionTickInputs& in, MonoTime now);

// The companion task's period: 50 ms while a counting-down bubble shows its bar, else 500 ms.
int companion_tick_period_ms(const CompanionState& c, bool countdown);

}  // namespace tovimar
