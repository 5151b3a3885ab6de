#pragma once
// Renaming a workspace tab in place: the rename input shows the label, the commit hands the
// trimmed text to the centre area (an empty text keeps the label), Esc ends it unchanged. The
// rename holds the tab's id, so tabs moved, opened or closed meanwhile never change which tab it
// renames.

#include <cstddef>
#include <optional>

#include "workspace/workspace_state.h"

namespace tovimar {

// Nothing for a pinned tab or an index beyond the list. The view puts the text into the input,
// selects it all and focuses it.
void begin_tab_rename(WorkspaceState& state, size_t index);

// Nothing unless a rename runs; a tab gone meanwhile says "item no longer exists", a tab pinned
// meanwhile keeps its label.
void commit_tab_rename(WorkspaceState& state);

// Esc: true when a rename ran.
bool cancel_tab_rename(WorkspaceState& state);

// Where the renamed tab stands now; none without a rename or when the tab is gone.
std::optional<size_t> tab_rename_index(const WorkspaceState& state);

}  // namespace tovimar
