/*
 * Gathers what the status bar shows into one comparable value. status_bar_model reads the pane and
 * the task list, but takes the selected byte count as an argument, so that a caller can get it
 * from SelectedBytesMemo instead of adding up the rows on each call. The memo falls back on
 * selected_rows_bytes when its stored key no longer matches.
 */
#include "view/model/status_bar_model.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "data/plural_words.h"
#include "data/text_format.h"
#include "data/translation.h"
#include "pane/folder_size.h"
#include "pane/row_lookup.h"
#include "view/model/folder_group.h"

namespace tovimar {

uint64_t running_task_percent(uint64_t done, uint64_t total) {
    // Past this bound done * 100 would wrap around and give a meaningless small percentage.
    if (done > std::numeric_limits<uint64_t>::max() / 100) return 100;
    // The divisor of at least 1 avoids a division by zero: 0 of 0 gives 0, while 3 of 0 gives 300,
    // capped to 100.
    return std::min<uint64_t>(100, done * 100 / std::max<uint64_t>(total, 1));
}

std::optional<RunningSummary> running_summary(const std::vector<BackgroundTask>& tasks) {
    std::optional<RunningSummary> out;
    for (const BackgroundTask& task : tasks) {
        if (task.state != TaskState::Running) continue;
        if (!out) {
            // The count starts at 0 because the increment below also counts this first task.
            out = RunningSummary{
                task.title + " " + std::to_string(running_task_percent(task.done, task.total)) +
                    "%",
                0};
        }
        ++out->count;
    }
    return out;
}

uint64_t selected_rows_bytes(const MidColumnPanel& pane) {
    if (pane.view.view_mode == PaneViewMode::file_tree) {
        return tree_rows_bytes(pane.tree.rows, pane.select.selection);
    }
    return shown_rows_bytes(pane.listing.rows, pane.select.selection);
}

uint64_t SelectedBytesMemo::operator()(const MidColumnPanel& pane) {
    const bool tree = pane.view.view_mode == PaneViewMode::file_tree;
    const void* rows = pane.listing.rows.entries().get();
    // The row storage is compared by address and never read through it. The selection comes last,
    // so the cheaper checks can rule out a match before its items are compared.
    if (pane.id == pane_id_ && rows == rows_ && pane.listing.rows.size() == row_count_ &&
        tree == tree_ && pane.tree.rows.size() == tree_rows_ &&
        pane.select.selection == selection_) {
        return bytes_;
    }
    pane_id_ = pane.id;
    rows_ = rows;
    row_count_ = pane.listing.rows.size();
    tree_ = tree;
    tree_rows_ = pane.tree.rows.size();
    selection_ = pane.select.selection;
    bytes_ = selected_rows_bytes(pane);
    return bytes_;
}

StatusBarModel status_bar_model(const MidColumnPanel* pane, uint64_t selected_bytes,
                                const std::vector<BackgroundTask>& tasks, bool elevated,
                                bool mascot_shown) {
    StatusBarModel out;
    // The count comes from the listing even in the File tree view, unlike the selected bytes,
    // which follow the view mode.
    const std::size_t rows = pane ? pane->listing.rows.size() : 0;
    out.items = std::to_string(rows);
    out.items_word = tr(plural_key(rows, "item", "items"));
    if (pane && !pane->select.selection.empty()) {
        out.selection = StatusSelection{std::to_string(pane->select.selection.size()),
                                        format_size(selected_bytes)};
    }
    out.folder = folder_group_value(pane);
    out.folder_computing = pane && folder_size_computing(*pane);
    out.visual = pane && pane->select.visual_mode;
    out.elevated = elevated;
    out.home_slot = mascot_shown;
    out.running = running_summary(tasks);
    return out;
}

}  // namespace tovimar
