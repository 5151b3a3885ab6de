#pragma once
// The pane menu's entries that act on the workspace rather than on the pane: "opentab" opens a
// workspace tab, "shiftdelete" asks the permanent-delete question, "undo" undoes the newest
// operation. The "layout-" entries go to `run_layout_verb` after the menu has closed.

#include <string_view>

#include "ops/notifications.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// False for a verb that is not one of these (the pane handles it).
bool run_pane_menu_verb(WorkspaceState& state, std::string_view verb, NoteNow now);

}  // namespace tovimar
