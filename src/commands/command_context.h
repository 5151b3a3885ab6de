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
#include "workspace/settings_window.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// The pane whose id the shared pane model holds as active; when no pane has that id, the first
// leaf's pane. Null only while the workspace has no centre area.
PanePtr active_pane_entity(const WorkspaceState& state);

// The active pane's cursor item, when its row is shown.
std::optional<std::string> hovered_path(const WorkspaceState& state);

// The active pane's shown selected items in the order they were added; else the shown cursor
// item alone; else nothing. Rows a filter hides are never among them.
std::vector<std::string> selected_paths(const WorkspaceState& state);

// True while something other than the file pane owns the keyboard.
bool is_modal_input_active(const WorkspaceState& state);

// Closes every overlay and prompt at once, emptying their texts; the Recycle Bin overlay, the
// activity popover and the panes' own inputs stay as they are.
void close_overlays(WorkspaceState& state);

// Offers a one-character key to the go-to layer (which takes every key and then closes), the
// open prompt, or the active pane's find or filter typing; true when one of them took it. A line
// break ("\n", Shift+Enter) goes to the go-to layer and the prompts only.
bool route_prompt_key(WorkspaceState& state, std::string_view key);

// Types the key into the active pane's inline rename; true exactly when one is open.
bool type_into_inline_rename(WorkspaceState& state, std::string_view key);

// The single-letter handlers' pattern: the key goes to the prompts, then to the inline rename;
// `then` runs when neither took it and, with `stops_when_modal`, no input owns the keyboard.
// A row without `then` only offers its key.
StateHandlerRow letter_handler_row(Action action, std::string_view key, bool stops_when_modal,
                                   std::function<void(WorkspaceState&)> then = {});

// "c", "e" and "D" are only offered to the prompts.
StateHandlerRows command_context_handler_rows();

}  // namespace tovimar
