#pragma once
// Small commands on the workspace as a whole: the sort direction of every pane and the active
// pane's inverted selection.

#include "workspace/workspace_state.h"

namespace tovimar {

// Flips `sort_reverse`, writes yazi.toml, the panes follow; "sort order: descending/ascending".
void toggle_sort_order(WorkspaceState& state);

// The active pane's selection inverted; "selection inverted".
void invert_pane_selection(WorkspaceState& state);

}  // namespace tovimar
