/*
 * Narrows the cursor and selection to rows on show, and repairs the cursor after a rebuild has
 * dropped its row. Collecting targets copies items and leaves the stored selection alone, so a
 * hidden item can count again once it is shown. Repairing the cursor needs the rows as they were
 * before the rebuild, because its old position is looked up there.
 */
#include "pane/command_targets.h"

#include "pane/pane_select_ops.h"

namespace tovimar {

namespace {

// The ".." row above the Details and File tree lists.
bool is_up_item(const PaneItemRef& item) { return item.path == ".." && item.is_dir; }

bool shows_up_row(const MidColumnPanel& pane) { return pane.view.view_mode != PaneViewMode::grid; }

}  // namespace

CommandTargets command_targets(MidColumnPanel& pane) {
    const DisplayRows rows = pane_display_rows(pane);
    const auto shown = [&](const PaneItemRef& item) {
        // The ".." item is judged by the view mode instead of being looked up among the rows.
        return is_up_item(item) ? shows_up_row(pane) : rows.index_of(item).has_value();
    };
    CommandTargets targets;
    if (pane.select.cursor && shown(*pane.select.cursor)) targets.cursor = pane.select.cursor;
    for (const PaneItemRef& item : pane.select.selection) {
        if (shown(item)) targets.selected.push_back(item);
    }
    return targets;
}

std::vector<PaneItemRef> CommandTargets::items() const {
    // With neither a selection nor a cursor this returns the empty list.
    if (!selected.empty() || !cursor) return selected;
    return {*cursor};
}

void keep_cursor_on_shown_row(MidColumnPanel& pane, const ShownRows& before) {
    std::optional<PaneItemRef>& cursor = pane.select.cursor;
    if (!cursor || is_up_item(*cursor)) return;
    const ShownRows& after = pane.listing.rows;
    if (after.index_of(*cursor)) return;
    const std::optional<size_t> was = before.index_of(*cursor);
    if (!was) return;  // a new item the listing has not reached yet
    std::vector<PaneItemRef>& selection = pane.select.selection;
    // Must be worked out before the cursor is overwritten below, since `cursor` refers to the
    // pane's own field.
    const bool selected_alone = selection.size() == 1 && selection.front() == *cursor;
    const size_t at = *was;
    std::optional<PaneItemRef> nearest;
    // With the cursor on row 2 of 5, the order tried is 3, 1, 4, 0. The bound lets the search
    // reach every old row from any start.
    for (size_t distance = 1; distance <= before.size() && !nearest; ++distance) {
        for (const size_t i : {at + distance, at - distance}) {
            // at - distance below 0 wraps past the end as well.
            if (i >= before.size()) continue;
            PaneItemRef item = item_of_row(before[i]);
            if (after.index_of(item)) {
                nearest = std::move(item);
                break;
            }
        }
    }
    cursor = nearest;
    // The anchor moves along, so it does not go on naming the row that vanished.
    pane.select.range_anchor = nearest;
    // A selection of several items, or of another item, is left as it is; `command_targets`
    // filters out what is hidden.
    if (selected_alone) selection = nearest ? std::vector{*nearest} : std::vector<PaneItemRef>{};
}

}  // namespace tovimar
