#include "pane/pane_select_ops.h"

#include <algorithm>

#include "pane/pane_rows.h"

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

const std::vector<PaneEntry>& pane_display_rows(MidColumnPanel& pane) {
    rebuild_pane_rows(pane);
    return pane.listing.rows;
}

std::optional<size_t> display_index_of(const std::vector<PaneEntry>& rows,
                                       const PaneItemRef& item) {
    const auto found = std::ranges::find_if(
        rows, [&](const PaneEntry& row) { return item_matches_row(item, row); });
    if (found == rows.end()) return std::nullopt;
    return static_cast<size_t>(found - rows.begin());
}

void redraw_following_cursor(MidColumnPanel& pane) {
    pane.changed();
    if (pane.view.view_mode == PaneViewMode::file_tree && pane.hooks.build_tree_rows) {
        pane.hooks.build_tree_rows(pane);
    }
}

void select_single_entry(MidColumnPanel& pane, const PaneItemRef& item) {
    set_single(pane, item);
    redraw_following_cursor(pane);
}

void toggle_entry_selection(MidColumnPanel& pane, const PaneItemRef& item) {
    std::vector<PaneItemRef>& selection = pane.select.selection;
    if (is_selected(pane, item)) {
        std::erase(selection, item);
        pane.select.cursor =
            selection.empty() ? std::nullopt : std::optional<PaneItemRef>(selection.back());
    } else {
        selection.push_back(item);
        pane.select.cursor = item;
    }
    redraw_following_cursor(pane);
}

void select_range_to(MidColumnPanel& pane, const PaneItemRef& item) {
    const std::vector<PaneEntry>& rows = pane_display_rows(pane);
    const std::optional<PaneItemRef> anchor =
        pane.select.range_anchor ? pane.select.range_anchor : pane.select.cursor;
    const std::optional<size_t> from = anchor ? display_index_of(rows, *anchor) : std::nullopt;
    const std::optional<size_t> to = display_index_of(rows, item);
    if (!from || !to) {
        set_single(pane, item);
        pane.select.range_anchor = item;
        redraw_following_cursor(pane);
        return;
    }
    pane.select.selection.clear();
    for (size_t i = std::min(*from, *to); i <= std::max(*from, *to); ++i) {
        pane.select.selection.push_back(item_of_row(rows[i]));
    }
    pane.select.cursor = item;
    if (!pane.select.range_anchor) pane.select.range_anchor = anchor;
    redraw_following_cursor(pane);
}

void select_all_entries(MidColumnPanel& pane) {
    const std::vector<PaneEntry>& rows = pane_display_rows(pane);
    pane.select.selection.clear();
    for (const PaneEntry& row : rows) pane.select.selection.push_back(item_of_row(row));
    pane.select.cursor = rows.empty() ? std::nullopt : std::optional(item_of_row(rows.front()));
    redraw_following_cursor(pane);
}

void invert_selection(MidColumnPanel& pane) {
    const std::vector<PaneEntry>& rows = pane_display_rows(pane);
    std::vector<PaneItemRef> inverse;
    for (const PaneEntry& row : rows) {
        PaneItemRef item = item_of_row(row);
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
