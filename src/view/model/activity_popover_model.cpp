/*
 * Turns tasks and history into the labels and rows the popover draws, without changing either. The
 * results hold pointers into the caller's vectors, so they are valid only while those vectors live
 * and are not resized.
 */
#include "view/model/activity_popover_model.h"

#include <algorithm>

#include "data/translation.h"

namespace tovimar {

std::string running_tab_label(const std::vector<BackgroundTask>& tasks) {
    return tr("Running") + " · " + std::to_string(running_tasks(tasks).size());
}

std::vector<const BackgroundTask*> running_tasks(const std::vector<BackgroundTask>& tasks) {
    std::vector<const BackgroundTask*> running;
    for (const BackgroundTask& task : tasks) {
        if (task.state == TaskState::Running) running.push_back(&task);
    }
    return running;
}

int activity_body_height(int wanted, int room) {
    constexpr int kMaxHeight = 400;
    constexpr int kOneCard = 96;
    // Only the room is raised to 96, not the wanted height. Wanting 500 with room 300 gives 300,
    // with room 50 it gives 96, and wanting 40 stays 40.
    return std::min({wanted, kMaxHeight, std::max(room, kOneCard)});
}

namespace {

int64_t days_ago(int64_t today, int64_t day) { return std::max<int64_t>(0, today - day); }

}  // namespace

std::string day_header_text(int64_t today, int64_t day) {
    const int64_t ago = days_ago(today, day);
    if (ago == 0) return tr("Today");
    if (ago == 1) return tr("Yesterday");
    return tr_named("{n} days ago", {{"n", std::to_string(ago)}});
}

std::vector<HistoryLine> history_lines(const std::vector<HistoryEntry>& history,
                                       const UndoStacks& stacks, int64_t today) {
    const auto points_at = [](const std::vector<UndoRecord>& stack, uint64_t id) {
        // Just the top record is compared, so an older undoable entry shows no Undo until its own
        // record is on top.
        return !stack.empty() && stack.back().history_id == id;
    };
    std::vector<HistoryLine> out;
    out.reserve(history.size());
    std::optional<int64_t> last_day;
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        const HistoryEntry& entry = *it;
        HistoryLine line;
        // An empty optional equals no day, so the newest entry gets a header too. Days 9, 9, 8 put
        // headers on the first and third lines.
        if (last_day != entry.day) {
            line.day_header = DayHeader{days_ago(today, entry.day), day_header_text(today, entry.day)};
        }
        last_day = entry.day;
        line.entry = &entry;
        line.title = entry.undone ? entry.title + " · " + tr("undone") : entry.title;
        line.muted = entry.undone;
        line.warning = !entry.detail.empty();
        line.undo = entry.undoable && !entry.undone && points_at(stacks.undo(), entry.id);
        line.redo = points_at(stacks.redo(), entry.id);
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace tovimar
