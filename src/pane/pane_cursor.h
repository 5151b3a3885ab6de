#pragma once
// Moving a pane's cursor by a step of rows (of grid lines in the Grid view), extending the
// selection with Shift, and visual mode, in which cursor moves extend the range from the visual
// anchor. Scrolling is asked of the view through the pane's scroll request.

#include <cstdint>

#include "pane/mid_column_panel.h"
#include "pane/pane_select_ops.h"

namespace tovimar {

// The row `step` rows (grid lines in the Grid view) from the cursor's, clamped to the rows;
// the cursor counts as row 0 when it is absent or not listed. `rows` must not be empty.
size_t cursor_target_index(const MidColumnPanel& pane, const DisplayRows& rows, int64_t step);

// Asks the view to bring the row into sight with the pane's scroll margin (its grid line in the
// Grid view).
void request_scroll_to_row(MidColumnPanel& pane, size_t index);

// Moves the cursor and selects its row alone, or in visual mode the range from the visual
// anchor. Nothing without rows.
void move_cursor(MidColumnPanel& pane, int64_t step);

// Moves the cursor and selects the range from the range anchor, turning visual mode on.
void extend_selection(MidColumnPanel& pane, int64_t step);

// Off: the visual anchor goes. On: it is the cursor (else the range anchor), and the range
// anchor becomes it.
void toggle_visual_mode(MidColumnPanel& pane);

}  // namespace tovimar
