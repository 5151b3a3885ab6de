/*
 * One flag in the workspace state keeps the ageing loop single: the claim sets it, and each tick
 * overwrites it with whether toasts remain.
 */
#include "workspace/toast_ageing.h"

namespace tovimar {

bool claim_toast_ageing(WorkspaceState& state) {
    if (state.toast_timer_running || state.notes.toasts().empty()) return false;
    state.toast_timer_running = true;
    return true;
}

bool toast_ageing_tick(WorkspaceState& state, MonoTime now) {
    state.toast_timer_running = state.notes.age_toasts(now);
    return state.toast_timer_running;
}

}  // namespace tovimar
