#pragma once
// Switching the administrator relaunch on or off: the answer of the "run_as_admin_on" and
// "run_as_admin_off" questions.

#include "ops/notifications.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// Stores `run_as_administrator` and asks the next refresh to restart the program, elevated when
// on. Without pkexec, on is refused: the status says elevation is unavailable and nothing is
// stored.
void set_run_as_admin(WorkspaceState& state, bool on, NoteNow now);

// Asks "run_as_admin_on" first; without pkexec refuses at once as `set_run_as_admin` does.
void ask_run_as_admin(WorkspaceState& state, NoteNow now);

}  // namespace tovimar
