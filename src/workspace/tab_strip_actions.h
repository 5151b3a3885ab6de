#pragma once
// What the clicks, drags and menu entries of the workspace tab strip do to the workspace. Most
// presses in the strip commit a running tab rename first, so a rename never outlives a click
// elsewhere in the chrome.

#include <cstddef>
#include <optional>
#include <string>

#include "view/model/tab_menu_model.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// A click on tab i: commit the rename, then switch to it.
void click_tab(WorkspaceState& state, size_t index);

// A press on tab i: commit a rename of another tab; a double click starts renaming tab i.
void press_tab(WorkspaceState& state, size_t index, int click_count);

// "ws-add-tab": a copy of the active layout, activated and saved.
void add_workspace_tab(WorkspaceState& state);

// A tab's close button: the centre area refuses a pinned or only tab; the workspace closes it
// when it serves the request.
void close_tab_button(WorkspaceState& state, size_t index);

// A drop on the strip: the drag state ends; with a target, tab `from` moves there.
void drop_dragged_tab(WorkspaceState& state, size_t from);

// Pointer moves during a drag; true when the target changed (the strip redraws only then).
bool set_tab_drop_target(WorkspaceState& state, std::optional<size_t> target);

// A frame without an active drag clears what a drag left.
void end_tab_drag(WorkspaceState& state);

void run_tab_menu_command(WorkspaceState& state, TabMenuCommand command, size_t target);
void set_tab_tint_from_menu(WorkspaceState& state, size_t target, std::optional<std::string> tint);

}  // namespace tovimar
