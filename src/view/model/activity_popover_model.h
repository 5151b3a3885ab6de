#pragma once
// What the Activity popover shows: the Running tab's label and the history, newest first, with
// a day header wherever the local day changes and Undo and Redo only on the entries the tops of
// the two stacks point at.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ops/background_tasks.h"
#include "ops/notifications.h"
#include "workspace/undo_stacks.h"

namespace tovimar {

// "Running · {n}" with n the running tasks.
std::string running_tab_label(const std::vector<BackgroundTask>& tasks);

// The Running tab's cards: only the tasks still running, in their order (what ended is told in
// the history), so a running task's Cancel is never pushed below finished cards.
std::vector<const BackgroundTask*> running_tasks(const std::vector<BackgroundTask>& tasks);

// The body's height: what its rows want, at most 400 px and at most what fits between the
// window's top and the popover's header (`room`), never below one task card.
int activity_body_height(int wanted, int room);

// "Today", "Yesterday" or "{n} days ago"; a day later than today reads "Today".
std::string day_header_text(int64_t today, int64_t day);

struct DayHeader {
    int64_t days_ago = 0;  // 0 for a day later than today
    std::string text;
    bool operator==(const DayHeader&) const = default;
};

struct HistoryLine {
    std::optional<DayHeader> day_header;  // drawn above this entry
    const HistoryEntry* entry = nullptr;
    std::string title;  // " · undone" follows an undone entry's title
    bool muted = false;
    bool warning = false;  // a detail: the warning icon, else the check
    bool undo = false;
    bool redo = false;
};

// The entries of `history` (oldest first) newest first; `today` is the local day number.
std::vector<HistoryLine> history_lines(const std::vector<HistoryEntry>& history,
                                       const UndoStacks& stacks, int64_t today);

}  // namespace tovimar
