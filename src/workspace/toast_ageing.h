#pragma once
// The 100 ms toast-ageing loop runs only while toasts exist; the workspace's flag keeps it single.

#include "ops/notifications.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// True when the loop must be started now (toasts exist and none runs); sets the flag.
bool claim_toast_ageing(WorkspaceState& state);

// One tick: ages the toasts; false, with the flag cleared, when none is left and the loop ends.
bool toast_ageing_tick(WorkspaceState& state, MonoTime now);

}  // namespace tovimar
