#pragma once
// A pane's two typing modes, which exclude each other: find (typed keys go to the find text)
// and filter (typed keys go to the filter, which narrows the rows). Escape leaves both and
// visual mode; the filter text stays until the filter is cleared.

#include <string_view>

#include "pane/mid_column_panel.h"

namespace tovimar {

void open_find(MidColumnPanel& pane);
// Empties the find text and leaves find mode.
void close_find(MidColumnPanel& pane);
// Only in find mode: Backspace erases, other keys append without control characters.
void type_into_find(MidColumnPanel& pane, std::string_view key);

void open_filter_bar(MidColumnPanel& pane);
// Only in filter mode, as typing into the find text; the rows follow the new filter.
void type_into_filter(MidColumnPanel& pane, std::string_view key);
// Empties the filter and leaves filter mode.
void clear_pane_filter(MidColumnPanel& pane);

// Escape: when visual, filter or find mode is on, all three end and the visual anchor goes.
void leave_modes(MidColumnPanel& pane);

}  // namespace tovimar
