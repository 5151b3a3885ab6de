#pragma once
// The File tree view of a local pane: the drive's folders as an indented tree with the current
// folder's chain open. Children are read by the pane's listing job off the UI thread into the
// children cache; the rows are built again when they arrive. In this view the pane's folder
// follows the cursor, h folds or climbs and Enter or l unfolds or steps in.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "pane/mid_column_panel.h"

namespace tovimar {

inline constexpr size_t kMaxTreeRows = 20000;
inline constexpr unsigned kMaxTreeDepth = 31;  // deeper folders stay closed

// The tree rows from the root's children down through the open folders; starts the reads of
// open folders whose children are not cached. A new current folder opens its chain and, with no
// cursor, becomes the cursor.
void rebuild_tree_rows(MidColumnPanel& pane);

// Forgets open folders, children, rows and reads on their way; the list goes to its top.
void clear_tree_state(MidColumnPanel& pane);

// Opens a closed folder (reading its children when not cached) or closes an open one.
void expand_tree_node(MidColumnPanel& pane, const std::string& folder);

// The first tree row whose path equals `path` exactly.
std::optional<size_t> tree_row_index(const MidColumnPanel& pane, std::string_view path);

// In File tree view the cursor's folder (a file's parent) becomes the current folder, without
// history.
void follow_cursor_folder(MidColumnPanel& pane);

// h: outside the tree or without a cursor the parent folder; an open folder closes; else the
// cursor climbs to the row's parent row, or to the parent folder from the top level.
void tree_leave(MidColumnPanel& pane);

// Enter and l: in the tree a closed folder opens and an open one passes the cursor to its first
// child; everything else opens as in the other views.
void activate_item(MidColumnPanel& pane, const PaneItemRef& item);

// The children of a tree folder read by the listing job; false when no longer waited for.
bool apply_tree_children(MidColumnPanel& pane, LocalListing listing);

}  // namespace tovimar
