#pragma once
// The layout verbs of the pane menu and the toolbar's Layout menu: add a pane on a side of the
// active one, close it, equalise the panes, toggle the left dock, the right preview or the
// bottom dock. They run after the event that chose them (the menu's own update has finished).

#include <string_view>

#include "ops/notifications.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// "layout-add-left/right/up/down", "layout-close", "layout-equalize", "layout-toggle-left",
// "layout-toggle-right", "layout-toggle-bottom" (the deferred bottom-dock toggle); false
// (nothing done) for any other text.
bool run_layout_verb(WorkspaceState& state, std::string_view verb, NoteNow now);

}  // namespace tovimar
