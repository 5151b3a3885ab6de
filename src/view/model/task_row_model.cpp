/*
 * Derives a task row's percentage, bar colour and icon from the task alone, sharing the overflow
 * and cap rules of the status bar's percentage.
 */
#include "view/model/task_row_model.h"

#include <string>

#include "view/model/status_bar_model.h"

namespace tovimar {

uint64_t task_row_percent(const BackgroundTask& task) {
    // The zero check comes first because running_task_percent would give 100 for 3 of 0.
    return task.total == 0 ? 0 : running_task_percent(task.done, task.total);
}

PaletteToken task_bar_fill(const BackgroundTask& task) {
    return task.state == TaskState::Failed ? PaletteToken::Danger : PaletteToken::Accent;
}

TaskKindIcon task_kind_icon(std::string_view kind_word) {
    // The words the system gives are capitalised ("Delete", "Extract", "Empty Recycle Bin").
    std::string word;
    for (const char c : kind_word) {
        // Only ASCII letters are lowered, independent of the locale: "Empty Recycle Bin" becomes
        // "empty_recycle_bin".
        word += c == ' ' ? '_' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (word == "extract" || word == "compress") return TaskKindIcon::archive;
    if (word == "delete" || word == "permanent_delete" || word == "empty_recycle" ||
        word == "empty_recycle_bin") {
        return TaskKindIcon::trash;
    }
    if (word == "move") return TaskKindIcon::move;
    return TaskKindIcon::generic;
}

}  // namespace tovimar
