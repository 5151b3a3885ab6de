#pragma once
// The commands that move through folders, move the cursor, select and find in the active pane,
// and the toolbar's navigation buttons. Each runs inside one workspace update and reports
// through the status line.

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/state_handlers.h"
#include "pane/pane_find.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// The status line's text, stamped now.
void show_command_status(WorkspaceState& state, std::string_view text);

// The active pane moves its cursor by `step` rows (grid lines in the Grid view).
void step_cursor(WorkspaceState& state, int64_t step);

// The next or previous match of the active pane's find text (its filter text when the find text
// is blank), with the status "find next: …", or the hint when there is nothing to find.
void find_step(WorkspaceState& state, FindDirection direction);

// Opens the folder a symbolic link under the cursor points to; a link to anything else opens
// the target's folder with the target selected.
void follow_link_target(WorkspaceState& state);

// The program's own reveal, where the desktop has no file manager to ask: the overlays close so
// the panes show, and the active pane opens the item's folder with the item under the cursor.
void reveal_in_active_pane(WorkspaceState& state, const std::string& path);

// The toolbar's back, forward, up and refresh buttons: no guards, no session save.
void toolbar_back(WorkspaceState& state);
void toolbar_forward(WorkspaceState& state);
void toolbar_up(WorkspaceState& state);
void toolbar_refresh(WorkspaceState& state);

// Enter on the cursor item: a folder is entered, a file opened with the system. In file-chooser
// mode the chooser output answers instead.
void activate_selection_or_choose(WorkspaceState& state);

StateHandlerRows navigation_handler_rows();

}  // namespace tovimar
