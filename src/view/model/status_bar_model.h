#pragma once
// What the status bar shows, read from the active pane, the task list and the process: the
// item count, the selection group, the folder group, the VISUAL and Elevated badges, the mascot's
// home slot and the summary of the running tasks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ops/background_tasks.h"
#include "pane/mid_column_panel.h"

namespace tovimar {

// min(100, done × 100 ÷ max(total, 1)); 100 when done × 100 leaves the 64-bit range.
uint64_t running_task_percent(uint64_t done, uint64_t total);

// The first running task, in list order, as "{title} {pct}%", and how many run.
struct RunningSummary {
    std::string text;
    size_t count = 0;
    bool operator==(const RunningSummary&) const = default;
};
std::optional<RunningSummary> running_summary(const std::vector<BackgroundTask>& tasks);

struct StatusSelection {
    std::string count;  // decimal
    std::string size;   // `format_size` of the selected bytes
    bool operator==(const StatusSelection&) const = default;
};

struct StatusBarModel {
    std::string items;                         // the row count in decimal
    std::string items_word;                    // "item" or "items", in the current language
    std::optional<StatusSelection> selection;  // only while something is selected
    std::string folder;                        // "computing" or the folder's size
    bool folder_computing = false;
    bool visual = false;
    bool elevated = false;
    bool home_slot = false;
    std::optional<RunningSummary> running;

    // One separator follows the badges, only when one of them shows.
    bool badge_separator() const { return visual || elevated; }
    bool operator==(const StatusBarModel&) const = default;
};

// The sum of the sizes of the selected items among the rows the pane shows (the File tree's
// rows in that view).
uint64_t selected_rows_bytes(const MidColumnPanel& pane);

// `selected_rows_bytes` again only when the pane, its rows or its selection changed.
class SelectedBytesMemo {
public:
    uint64_t operator()(const MidColumnPanel& pane);

private:
    std::string pane_id_;
    const void* rows_ = nullptr;
    size_t row_count_ = 0;
    size_t tree_rows_ = 0;
    bool tree_ = false;
    std::vector<PaneItemRef> selection_;
    uint64_t bytes_ = 0;
};

// `pane` null: no pane is active (0 items, "0 B").
StatusBarModel status_bar_model(const MidColumnPanel* pane, uint64_t selected_bytes,
                                const std::vector<BackgroundTask>& tasks, bool elevated,
                                bool mascot_shown);

}  // namespace tovimar
