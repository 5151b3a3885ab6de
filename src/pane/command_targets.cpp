#include "pane/command_targets.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "pane/pane_select_ops.h"

namespace tovimar {

namespace {

// The ".." row above the Details and File tree lists.
bool is_up_item(const PaneItemRef& item) { return item.path == ".." && item.is_dir; }

bool shows_up_row(const MidColumnPanel& pane) { return pane.view.view_mode != PaneViewMode::grid; }

std::string row_key(const PaneItemRef& item) { return item.path + (item.is_dir ? "\1" : "\2"); }

}  // namespace

CommandTargets command_targets(MidColumnPanel& pane) {
    const DisplayRows rows = pane_display_rows(pane);
    std::unordered_set<std::string> listed;  // path and folder flag
    for (size_t i = 0; i < rows.size(); ++i) listed.insert(row_key(item_of_row(rows[i])));
    const auto shown = [&](const PaneItemRef& item) {
        return is_up_item(item) ? shows_up_row(pane) : listed.count(row_key(item)) > 0;
    };
    CommandTargets targets;
    if (pane.select.cursor && shown(*pane.select.cursor)) targets.cursor = pane.select.cursor;
    for (const PaneItemRef& item : pane.select.selection) {
        if (shown(item)) targets.selected.push_back(item);
    }
    return targets;
}

std::vector<PaneItemRef> CommandTargets::items() const {
    if (!selected.empty() || !cursor) return selected;
    return {*cursor};
}

void keep_cursor_on_shown_row(MidColumnPanel& pane, const ShownRows& before) {
    std::optional<PaneItemRef>& cursor = pane.select.cursor;
    if (!cursor || is_up_item(*cursor)) return;
    // Mostly the cursor row is still shown: one pass finds it without hashing every row.
    if (std::ranges::any_of(pane.listing.rows,
                            [&](const PaneEntry& row) { return item_matches_row(*cursor, row); })) {
        return;
    }
    std::unordered_set<std::string> after;  // path and folder flag
    for (const PaneEntry& row : pane.listing.rows) after.insert(row_key(item_of_row(row)));
    const auto was = std::ranges::find_if(
        before, [&](const PaneEntry& row) { return item_matches_row(*cursor, row); });
    if (was == before.end()) return;  // a new item the listing has not reached yet
    std::vector<PaneItemRef>& selection = pane.select.selection;
    const bool selected_alone = selection.size() == 1 && selection.front() == *cursor;
    const size_t at = static_cast<size_t>(was - before.begin());
    std::optional<PaneItemRef> nearest;
    for (size_t distance = 1; distance <= before.size() && !nearest; ++distance) {
        for (const size_t i : {at + distance, at - distance}) {
            // at - distance below 0 wraps past the end as well.
            if (i < before.size() && after.count(row_key(item_of_row(before[i])))) {
                nearest = item_of_row(before[i]);
                break;
            }
        }
    }
    cursor = nearest;
    pane.select.range_anchor = nearest;
    if (selected_alone) selection = nearest ? std::vector{*nearest} : std::vector<PaneItemRef>{};
}

}  // namespace tovimar
