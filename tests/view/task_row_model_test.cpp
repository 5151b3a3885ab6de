/*
 * Checks the small rules behind a row in the task list: percent done, bar colour and icon. The
 * first two are worked out from a BackgroundTask, the icon from a kind word alone.
 */
#include "view/model/task_row_model.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

BackgroundTask task(uint64_t done, uint64_t total, TaskState state = TaskState::Running) {
    BackgroundTask t;
    t.done = done;
    t.total = total;
    t.state = state;
    return t;
}

TEST(TaskRowModel, PercentCappedAndZeroWithoutTotal) {
    EXPECT_EQ(task_row_percent(task(3, 4)), 75u);
    EXPECT_EQ(task_row_percent(task(9, 4)), 100u);
    // A total of 0 gives 0 even when work was done, unlike running_task_percent, which gives 100
    // in that case.
    EXPECT_EQ(task_row_percent(task(5, 0)), 0u);
    // done * 100 does not fit in 64 bits here; the result must still be 100, not a wrapped value.
    EXPECT_EQ(task_row_percent(task(UINT64_MAX, UINT64_MAX)), 100u);
}

TEST(TaskRowModel, FailedBarsInDanger) {
    // Only failure changes the colour; a cancelled task keeps the accent.
    for (const auto& [state, fill] : {std::pair{TaskState::Running, PaletteToken::Accent},
                                      {TaskState::Done, PaletteToken::Accent},
                                      {TaskState::Cancelled, PaletteToken::Accent},
                                      {TaskState::Failed, PaletteToken::Danger}}) {
        EXPECT_EQ(task_bar_fill(task(1, 2, state)), fill);
    }
}

TEST(TaskRowModel, KindIcons) {
    struct Case {
        const char* word;
        TaskKindIcon icon;
    };
    // The word may come in lower case or capitalised, so extract and Extract must agree. copy has
    // no icon of its own and shares the generic one with Command and the empty word.
    for (const Case& c : {Case{"extract", TaskKindIcon::archive}, {"Extract", TaskKindIcon::archive},
                          {"Compress", TaskKindIcon::archive}, {"delete", TaskKindIcon::trash},
                          {"Delete", TaskKindIcon::trash}, {"permanent_delete", TaskKindIcon::trash},
                          {"empty_recycle", TaskKindIcon::trash},
                          {"Empty Recycle Bin", TaskKindIcon::trash}, {"move", TaskKindIcon::move},
                          {"copy", TaskKindIcon::generic}, {"Command", TaskKindIcon::generic},
                          {"", TaskKindIcon::generic}}) {
        EXPECT_EQ(task_kind_icon(c.word), c.icon) << c.word;
    }
}

}  // namespace
}  // namespace tovimar
