#pragma once
// Renaming a workspace tab in place: the rename input shows the label, the commit hands the
// trimmed text to the centre area (an empty text keeps the label), Esc ends it unchanged.

#include <cstddef>

#include "workspace/workspace_state.h"

namespace tovimar {

// Nothing for a pinned tab. The view puts the text into the input, selects it all and focuses it.
void begin_tab_rename(WorkspaceState& state, size_t index);

// Nothing unless a rename runs.
void commit_tab_rename(WorkspaceState& state);

// Esc: true when a rename ran.
bool cancel_tab_rename(WorkspaceState& state);

}  // namespace tovimar
