#pragma once
// Finding the rows of items (path and folder flag) so that a command on the cursor or the
// selection costs what it touches: the pane's rows answer through the index made with them; the
// File tree view's rows, at most kMaxTreeRows, are read through.

#include <cstdint>
#include <optional>
#include <vector>

#include "pane/mid_column_panel.h"

namespace tovimar {

// The position of the first tree row that is `item`.
std::optional<size_t> find_tree_row(const std::vector<PaneTreeRow>& rows, const PaneItemRef& item);

// The bytes of the rows that are among `items`, each row counted once.
uint64_t shown_rows_bytes(const ShownRows& rows, const std::vector<PaneItemRef>& items);
uint64_t tree_rows_bytes(const std::vector<PaneTreeRow>& rows,
                         const std::vector<PaneItemRef>& items);

}  // namespace tovimar
