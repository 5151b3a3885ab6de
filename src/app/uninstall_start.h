#pragma once
// The window's way to uninstall: the session is written, then `<install dir>/tovimar
// --uninstall [--remove-user-data]` is started detached; it waits for this process to end before
// it removes anything. The About page asks the user first.

#include "ops/notifications.h"

namespace tovimar {

struct WorkspaceState;

// True when the uninstall started (the caller then closes the window); otherwise the status line
// says "cannot start uninstall: {e}".
bool launch_uninstall(WorkspaceState& state, bool remove_user_data, NoteNow now);

}  // namespace tovimar
