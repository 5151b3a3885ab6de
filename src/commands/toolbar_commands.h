#pragma once
// What the toolbar's buttons and the entries of its New, Sort and More menus do to the
// workspace. Every one reports through the status line when it cannot act.

#include <cstddef>
#include <optional>
#include <string_view>

#include "workspace/workspace_state.h"

namespace tovimar {

// The button with this objectName ("back" … "shell"; not the buttons that open menus); false
// for any other id.
bool run_toolbar_button(WorkspaceState& state, std::string_view id);

// An entry of the New menu ("new-file", "bulk-create", "symlink", "hard-link",
// "relative-symlink") or a tool entry of the More menu ("more-remote" …); false for other ids.
bool run_toolbar_menu_entry(WorkspaceState& state, std::string_view id);

// Sort menu: `column` chosen, `captured` the active pane's column when the menu opened.
void choose_sort_column(WorkspaceState& state, size_t column, std::optional<size_t> captured);

// The active pane's column-sort key and its pane count, for the menus to capture.
std::optional<size_t> active_column_sort_key(const WorkspaceState& state);
size_t active_tab_pane_count(const WorkspaceState& state);

}  // namespace tovimar
