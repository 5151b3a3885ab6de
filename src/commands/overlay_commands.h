#pragma once
// The commands that open and close the spotter, the recent-folders picker, the command palette
// and the activity popover.

#include <vector>

#include "commands/state_handlers.h"
#include "workspace/spotter_candidates.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// Every other overlay closes; the spotter opens empty on its first row and starts reading the
// active pane's folder on a worker.
void open_spotter(WorkspaceState& state);
void close_spotter(WorkspaceState& state);
// Takes what the spotter's and the recent-folders picker's workers read (the picker opens
// then); true when anything arrived.
bool take_overlay_reads(WorkspaceState& state);
// The rows for the typed text; only the frecency rows until the worker has answered.
std::vector<SpotterCandidate> spotter_candidates(const WorkspaceState& state);
// The selected row (clamped to the last) opens in the active pane and the spotter closes.
void open_spotter_selection(WorkspaceState& state);
// Ctrl+Enter and Shift+Enter: the spotter closes and the pane model is asked to open the
// selected row in a new tab or in the other pane. Nothing happens with no rows.
void open_spotter_selection_elsewhere(WorkspaceState& state, bool new_tab);

// The most visited folders in the list picker; with no history yet, the spotter instead.
void open_recent_dirs_picker(WorkspaceState& state);

void toggle_command_palette(WorkspaceState& state);

// Ctrl+Shift+O, "z", Ctrl+P and Ctrl+Shift+T.
StateHandlerRows overlay_command_handler_rows();

}  // namespace tovimar
