#pragma once
// The commands that switch, reorder, open and close workspace tabs and add, close and equalise
// the panes of the active tab. Each changes the centre area and reports on the status line.

#include <cstddef>

#include "commands/state_handlers.h"
#include "workspace/center_shell.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// Tab n (1-based) becomes active, with "switched to tab {n}"; nothing beyond the last tab.
void switch_to_tab(WorkspaceState& state, size_t n);

// The active tab swaps places with its neighbour (wrapping round), saying which one.
void swap_workspace_tab(WorkspaceState& state, int step);
// The same without a message (the palette's "Move tab left" / "Move tab right").
void move_active_tab(WorkspaceState& state, int step);

// Closes the active tab through the busy-tab question; never a pinned or the only tab.
void close_active_tab(WorkspaceState& state);

// A new pane beside the active one, which takes the keyboard focus; at most six panes.
void add_pane(WorkspaceState& state, PaneSplitCode where);
void close_active_pane(WorkspaceState& state);
void equalize_panes(WorkspaceState& state);

// 1–9, Alt+1–9, { }, the Ctrl+Shift+PgUp/PgDn chords, t, Ctrl+T, q and Ctrl+W.
StateHandlerRows tab_command_handler_rows();

}  // namespace tovimar
