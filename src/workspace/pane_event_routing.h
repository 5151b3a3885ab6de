#pragma once
// What the workspace does when the shared pane model raises its event: it takes each request the
// panes left there (so each is served once) and serves them in a fixed order.

#include "ops/notifications.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// In order: new folder in the active pane (the empty state's button), renames done in place
// (undo records), status text, finished task (every pane redraws), pane press (commits a tab
// rename), location request, path for a new tab, path for the other pane, tab close request.
void route_pane_events(WorkspaceState& state, NoteNow now);

}  // namespace tovimar
