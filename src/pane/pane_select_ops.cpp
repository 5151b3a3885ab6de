/*
 * Changes a pane's selection and cursor. Both hold items, a path with a folder flag, rather than
 * row numbers, so they outlast a new sort or filter. Range, select all and invert need positions
 * and first bring the rows up to date through pane_display_rows. The operations end in
 * redraw_following_cursor, which may rebuild the rows in the tree view, so indexes taken earlier
 * are not to be used after it.
 */
#include "pane/pane_select_ops.h"

#include <algorithm>

#include "pane/file_tree.h"
#include "pane/pane_rows.h"
#include "pane/row_lookup.h"

namespace tovimar {

namespace {

bool is_selected(const MidColumnPanel& pane, const PaneItemRef& item) {
    return std::ranges::find(pane.select.selection, item) != pane.select.selection.end();
}

void set_single(MidColumnPanel& pane, const PaneItemRef& item) {
    pane.select.cursor = item;
    pane.select.selection = {item};
}

}  // namespace

// Points at the pane's own rows and sets just one of the two pointers. The pane has to outlive it,
// and a change of view mode calls for a new one.
DisplayRows::DisplayRows(const MidColumnPanel& pane) {
    if (pane.view.view_mode == PaneViewMode::file_tree) {
        tree_ = &pane.tree.rows;
    } else {
        rows_ = &pane.listing.rows;
    }
}

std::optional<size_t> DisplayRows::index_of(const PaneItemRef& item) const {
    return rows_ ? rows_->index_of(item) : find_tree_row(*tree_, item);
}

size_t DisplayRows::cursor_index(const MidColumnPanel& pane) const {
    return pane.select.cursor ? index_of(*pane.select.cursor).value_or(0) : 0;
}

DisplayRows pane_display_rows(MidColumnPanel& pane) {
    // Rebuilding comes first, as it can turn the tree view into details, and DisplayRows picks its
    // list by the mode.
    rebuild_pane_rows(pane);
    return DisplayRows(pane);
}

void redraw_following_cursor(MidColumnPanel& pane) {
    pane.changed();
    if (pane.view.view_mode != PaneViewMode::file_tree) return;
    follow_cursor_folder(pane);
    rebuild_pane_rows(pane);
    // Needed besides the rebuild, which returns without building tree rows when the rows key is
    // unchanged.
    if (pane.hooks.build_tree_rows) pane.hooks.build_tree_rows(pane);
}

void select_single_entry(MidColumnPanel& pane, const PaneItemRef& item) {
    set_single(pane, item);
    redraw_following_cursor(pane);
}

void toggle_entry_selection(MidColumnPanel& pane, const PaneItemRef& item) {
    std::vector<PaneItemRef>& selection = pane.select.selection;
    if (is_selected(pane, item)) {
        std::erase(selection, item);
        // The last one added, not the nearest row: dropping a from a, b, c puts the cursor on c.
        pane.select.cursor =
            selection.empty() ? std::nullopt : std::optional<PaneItemRef>(selection.back());
    } else {
        selection.push_back(item);
        pane.select.cursor = item;
    }
    redraw_following_cursor(pane);
}

void select_range_to(MidColumnPanel& pane, const PaneItemRef& item) {
    const DisplayRows rows = pane_display_rows(pane);
    const std::optional<PaneItemRef> anchor =
        pane.select.range_anchor ? pane.select.range_anchor : pane.select.cursor;
    const std::optional<size_t> from = anchor ? rows.index_of(*anchor) : std::nullopt;
    const std::optional<size_t> to = rows.index_of(item);
    if (!from || !to) {
        set_single(pane, item);
        pane.select.range_anchor = item;
        redraw_following_cursor(pane);
        return;
    }
    // `item` is read again below, so it must not be an element of the selection cleared here.
    pane.select.selection.clear();
    // Works in both directions: from row 7 to row 4 selects 4, 5, 6, 7.
    for (size_t i = std::min(*from, *to); i <= std::max(*from, *to); ++i) {
        pane.select.selection.push_back(item_of_row(rows[i]));
    }
    pane.select.cursor = item;
    // Keeps the start fixed: with the cursor on 2, a range to 5 and then to 3 leaves 2 and 3.
    if (!pane.select.range_anchor) pane.select.range_anchor = anchor;
    redraw_following_cursor(pane);
}

void select_all_entries(MidColumnPanel& pane) {
    const DisplayRows rows = pane_display_rows(pane);
    pane.select.selection.clear();
    for (size_t i = 0; i < rows.size(); ++i) pane.select.selection.push_back(item_of_row(rows[i]));
    pane.select.cursor = rows.empty() ? std::nullopt : std::optional(item_of_row(rows[0]));
    redraw_following_cursor(pane);
}

void invert_selection(MidColumnPanel& pane) {
    const DisplayRows rows = pane_display_rows(pane);
    std::vector<PaneItemRef> inverse;
    for (size_t i = 0; i < rows.size(); ++i) {
        PaneItemRef item = item_of_row(rows[i]);
        // Checked against the old selection, so the inverse is collected apart. Selected items
        // that are not displayed drop out.
        if (!is_selected(pane, item)) inverse.push_back(std::move(item));
    }
    pane.select.cursor = inverse.empty() ? std::nullopt : std::optional(inverse.front());
    pane.select.selection = std::move(inverse);
    redraw_following_cursor(pane);
}

void clear_selection(MidColumnPanel& pane, SelectionClear kind) {
    pane.select.cursor.reset();
    pane.select.selection.clear();
    if (kind != SelectionClear::after_bulk_rename) pane.select.range_anchor.reset();
    if (kind == SelectionClear::escape) {
        pane.select.visual_mode = false;
        pane.select.visual_anchor.reset();
    }
    redraw_following_cursor(pane);
}

}  // namespace tovimar
