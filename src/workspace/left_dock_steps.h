#pragma once
// The left dock's part in the workspace's life: its trees and first probe at construction, the
// periodic check (kit/periodic_check.h), the 60 ms pump that takes probe results and folder listings, the active folder on
// every pane event, a click's launch, and the reload after a pane verb added a shortcut.

#include "left_dock/dock_places.h"
#include "workspace/workspace_state.h"

namespace tovimar {

DockPanes dock_panes(const WorkspaceState& state);

void start_left_dock(WorkspaceState& state);
void poll_left_dock(WorkspaceState& state);
// False when nothing is on its way (the caller need not update).
bool left_dock_waiting(const WorkspaceState& state);
void pump_left_dock(WorkspaceState& state);
// The release of the left button over the rows: the drop, or the click's toggle or launch.
void release_left_dock_pointer(WorkspaceState& state);
// After `sendtoplaces` / `sendtoapps` wrote a shortcut into the settings file.
void reload_after_tree_add(WorkspaceState& state, bool switch_to_apps);

}  // namespace tovimar
