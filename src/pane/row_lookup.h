#pragma once
// Finding a row by its item (path and folder flag) in one probe of an index of the rows, so that
// a command on the cursor or the selection costs the same among a million rows as among ten.
// Each list's index is made on its first question (or by the job that shaped it, off the UI
// thread) and kept for the last few lists asked about; an index is only trusted while rows
// sampled across the list still read as they did when it was made.

#include <cstdint>
#include <optional>
#include <vector>

#include "pane/mid_column_panel.h"

namespace tovimar {

// The position of the first row that is `item`.
std::optional<size_t> find_shown_row(const ShownRows& rows, const PaneItemRef& item);
std::optional<size_t> find_tree_row(const std::vector<PaneTreeRow>& rows, const PaneItemRef& item);

// Makes the index of `rows` now: a job that shaped many rows does, so the UI thread never waits.
void index_shown_rows(const ShownRows& rows);

// Rows were changed in place (a rename in a listing): every index is made again when next asked.
void forget_row_indexes();

// The bytes of the rows that are among `items`, each row counted once.
uint64_t shown_rows_bytes(const ShownRows& rows, const std::vector<PaneItemRef>& items);
uint64_t tree_rows_bytes(const std::vector<PaneTreeRow>& rows, const std::vector<PaneItemRef>& items);

}  // namespace tovimar
