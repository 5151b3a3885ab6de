#pragma once
// Find in a pane: jump to the next or previous row whose name contains the find text, without
// regard to case, wrapping round and trying the cursor's own row last.

#include "pane/mid_column_panel.h"

namespace tovimar {

enum class FindDirection { next, previous };

// The find text trimmed and lower-cased is the needle; nothing happens without one or without a
// match. A match is scrolled into view, anchors the range and is selected alone.
void find_next_match(MidColumnPanel& pane, FindDirection direction);

// A blank find text takes the filter text when there is one; find mode ends; then the search.
void find_step(MidColumnPanel& pane, FindDirection direction);

// Enter in find mode: find mode ends, then the next match.
void find_submit(MidColumnPanel& pane);

}  // namespace tovimar
