/*
 * Follows tasks in an activity list from begin_task to one of three endings: finished, cancelled
 * or failed. The endings change the task's state, and finishing or failing may also raise a toast,
 * depending on the notify settings passed in. Finished tasks are dropped from the front once there
 * are too many, while running ones stay. Times are passed in, so nothing here waits for a clock.
 */
#include "ops/background_tasks.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

// Both members move by the same number of seconds, so at(5) is five seconds after at(0) in each.
NoteNow at(int seconds) {
    return NoteNow{MonoTime{} + std::chrono::seconds(seconds), 1'700'000'000 + seconds};
}

TEST(BackgroundTasks, TotalZeroCountsAsOne) {
    ActivityList list;
    const uint64_t id = list.begin_task("Delete", "a", 0);
    // find gives null for an id that is not in the list, so this must hold before the lines below
    // dereference it.
    ASSERT_NE(list.find(id), nullptr);
    EXPECT_EQ(list.find(id)->total, 1u);
    EXPECT_EQ(list.find(id)->state, TaskState::Running);
    EXPECT_FALSE(list.find(id)->cancel->load());
}

TEST(BackgroundTasks, EndingsOnlyActOnRunningTasksExceptFail) {
    ActivityList list;
    Notifications notes;
    const uint64_t done = list.begin_task("Delete", "d", 3);
    const uint64_t cancelled = list.begin_task("Delete", "c", 3);
    list.finish_task(done, notes, {}, at(0));
    list.cancel_task(done);
    EXPECT_EQ(list.find(done)->state, TaskState::Done);
    // Finishing fills the count up to the total of 3, although no progress was reported.
    EXPECT_EQ(list.find(done)->done, 3u);

    list.cancel_task(cancelled);
    EXPECT_TRUE(list.find(cancelled)->cancel->load());
    // A finish that arrives after the cancel must not turn the task into Done.
    list.finish_task(cancelled, notes, {}, at(0));
    EXPECT_EQ(list.find(cancelled)->state, TaskState::Cancelled);
    EXPECT_EQ(task_state_label(*list.find(cancelled)), "cancelled");

    // Failing is the exception: it replaces even a Cancelled state, and its message becomes the
    // status.
    list.fail_task(cancelled, "disk full", notes, {}, at(0));
    EXPECT_EQ(list.find(cancelled)->state, TaskState::Failed);
    EXPECT_EQ(list.find(cancelled)->status, "disk full");
}

TEST(BackgroundTasks, NotificationRules) {
    struct Case {
        TaskNotify notify;
        size_t toasts_after_finish;
        // With {false, true} the finish leaves one toast and the failure adds a second, so 2 is
        // expected.
        size_t toasts_after_fail;  // counting the finish's
    };
    const Case cases[] = {
        {{false, true}, 1, 2},
        {{false, false}, 0, 1},  // toast_on_done silences success only
        {{true, true}, 0, 0},    // an open popover silences both
    };
    for (const Case& c : cases) {
        ActivityList list;
        Notifications notes;
        list.finish_task(list.begin_task("Delete", "x", 1), notes, c.notify, at(0));
        EXPECT_EQ(notes.toasts().size(), c.toasts_after_finish);
        list.fail_task(list.begin_task("Delete", "y", 1), "bad", notes, c.notify, at(0));
        EXPECT_EQ(notes.toasts().size(), c.toasts_after_fail);
        // The row that silences both leaves no toasts, and back() on an empty list is undefined.
        if (!notes.toasts().empty()) {
            EXPECT_EQ(notes.toasts().back().kind, ToastKind::Err);
            EXPECT_EQ(notes.toasts().back().title, "Delete y");
            EXPECT_EQ(notes.toasts().back().body, "bad");
        }
    }
}

TEST(BackgroundTasks, KeepsFortyFinishedAndEveryRunningTask) {
    ActivityList list;
    Notifications notes;
    std::vector<uint64_t> finished;
    for (int i = 0; i < 40; ++i) finished.push_back(list.begin_task("Delete", "f", 1));
    const uint64_t running = list.begin_task("Delete", "r", 1);
    const uint64_t third = list.begin_task("Delete", "t", 1);
    for (uint64_t id : finished) list.finish_task(id, notes, {}, at(0));
    // Forty finished tasks are still within the limit, so they stay next to the two running ones:
    // 42.
    ASSERT_EQ(list.tasks().size(), 42u);

    // This is the 41st finished task, so the oldest finished one goes: 42 - 1 = 41.
    list.finish_task(third, notes, {}, at(0));
    EXPECT_EQ(list.tasks().size(), 41u);
    EXPECT_EQ(list.find(finished.front()), nullptr);
    ASSERT_NE(list.find(running), nullptr);
    EXPECT_EQ(list.find(running)->state, TaskState::Running);
    EXPECT_EQ(list.tasks().back().id, third);
}

}  // namespace
}  // namespace tovimar
