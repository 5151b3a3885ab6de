/*
 * Turns a signed step into a row index and that index into a selection. Plain moves and extensions
 * both fetch the display rows, stop when there are none, and take the target from
 * cursor_target_index before calling the select operations. The two anchors in pane.select carry
 * state between calls: a plain move resets the range anchor, while an extension only fills anchors
 * that are empty.
 */
#include "pane/pane_cursor.h"

#include <algorithm>

#include "pane/pane_select_ops.h"

namespace tovimar {

namespace {

// At least 1, because request_scroll_to_row divides by it.
unsigned grid_columns(const MidColumnPanel& pane) { return std::max(pane.view.grid_columns, 1u); }

bool is_tree_view(const MidColumnPanel& pane) {
    return pane.view.view_mode == PaneViewMode::file_tree;
}

}  // namespace

size_t cursor_target_index(const MidColumnPanel& pane, const DisplayRows& rows, int64_t step) {
    const size_t row_count = rows.size();
    const size_t current = rows.cursor_index(pane);
    // A factor above the row count reaches the same end, and keeps the product in range.
    int64_t factor = 1;
    if (pane.view.view_mode == PaneViewMode::grid) {
        factor = static_cast<int64_t>(std::min<size_t>(grid_columns(pane), row_count));
    }
    const int64_t last = static_cast<int64_t>(row_count) - 1;
    // Cutting the step to the row count in both directions keeps the product below from
    // overflowing, even for an extreme step. With 10 rows, 4 grid columns and the cursor on row 3,
    // a step of 1 gives row 7; a step of 2 gives 11, which ends as row 9.
    const int64_t step_clamped = std::clamp<int64_t>(step, -last - 1, last + 1);
    const int64_t target = static_cast<int64_t>(current) + step_clamped * factor;
    return static_cast<size_t>(std::clamp<int64_t>(target, 0, last));
}

void request_scroll_to_row(MidColumnPanel& pane, size_t index) {
    PaneScrollRequest request;
    request.margin = pane.view.scroll_margin;
    if (pane.view.view_mode == PaneViewMode::grid) {
        request.index = index / grid_columns(pane);
        request.grid_line = true;
    } else {
        request.index = index;
    }
    pane.listing.scroll_request = request;
}

void move_cursor(MidColumnPanel& pane, int64_t step) {
    const DisplayRows rows = pane_display_rows(pane);
    if (rows.empty()) return;
    const size_t target_index = cursor_target_index(pane, rows, step);
    const PaneItemRef target = item_of_row(rows[target_index]);
    request_scroll_to_row(pane, target_index);
    // The tree view selects a single row even in visual mode, and leaves the mode and its anchor
    // as they are.
    if (is_tree_view(pane) || !pane.select.visual_mode) {
        pane.select.range_anchor = target;
        select_single_entry(pane, target);
        return;
    }
    // Has to come before the range selection, while the cursor is still on the row being left.
    if (!pane.select.visual_anchor) pane.select.visual_anchor = pane.select.cursor;
    pane.select.range_anchor = pane.select.visual_anchor;
    select_range_to(pane, target);
}

void extend_selection(MidColumnPanel& pane, int64_t step) {
    const DisplayRows rows = pane_display_rows(pane);
    if (rows.empty()) return;
    const size_t target_index = cursor_target_index(pane, rows, step);
    const PaneItemRef target = item_of_row(rows[target_index]);
    if (is_tree_view(pane)) request_scroll_to_row(pane, target_index);
    // The range anchor is settled first because the visual anchor falls back on it. With neither
    // set, both become the old cursor.
    if (!pane.select.range_anchor) pane.select.range_anchor = pane.select.cursor;
    if (!pane.select.visual_anchor) pane.select.visual_anchor = pane.select.range_anchor;
    pane.select.visual_mode = true;
    select_range_to(pane, target);
}

void toggle_visual_mode(MidColumnPanel& pane) {
    PaneSelectionState& select = pane.select;
    select.visual_mode = !select.visual_mode;
    if (!select.visual_mode) {
        select.visual_anchor.reset();
    } else {
        select.visual_anchor = select.cursor ? select.cursor : select.range_anchor;
        // With neither a cursor nor a range anchor, the visual anchor stays empty and a later move
        // fills it.
        if (select.visual_anchor) select.range_anchor = select.visual_anchor;
    }
    pane.changed();
}

}  // namespace tovimar
