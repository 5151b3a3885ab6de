#pragma once
// Where a command acts and whether the keyboard belongs to something else: the active pane and
// its paths, the test for an input that owns the keyboard, the closing of every overlay at once,
// and the routing of one typed key into the go-to layer, an open prompt, the pane's find or
// filter text or its inline rename.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/state_handlers.h"
#include "workspace/center_shell.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// The pane whose id the shared pane model holds as active; when no pane has that id, the first
// leaf's pane. Null only while the workspace has no centre area.
PanePtr active_pane_entity(const WorkspaceState& state);

// The active pane's cursor item.
std::optional<std::string> hovered_path(const WorkspaceState& state);

// The active pane's selected items in the order they were added; else the cursor item alone;
// else nothing.
std::vector<std::string> selected_paths(const WorkspaceState& state);

// True while something other than the file pane owns the keyboard.
bool is_modal_input_active(const WorkspaceState& state);

// Closes every overlay and prompt at once, emptying their texts; the Recycle Bin overlay, the
// activity popover and the panes' own inputs stay as they are.
void close_overlays(WorkspaceState& state);

}  // namespace tovimar
