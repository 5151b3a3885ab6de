/*
 * Checks the labels, lists and sizes behind the activity popover, then the actions that open,
 * clear and cancel. The first tests pass hand-built values straight to the model functions. The
 * history tests record into Notifications and read the result back through history_lines, together
 * with the undo stacks and the number of the current day. The ActivityActions tests change one
 * WorkspaceState and look at its tasks, notes and open flag together.
 */
#include "view/model/activity_popover_model.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "data/translation.h"
#include "support/scoped_env.h"
#include "view/model/activity_actions.h"

namespace tovimar {
namespace {

constexpr int64_t kDay = 86400;

BackgroundTask task(TaskState state) {
    BackgroundTask t;
    t.state = state;
    return t;
}

TEST(ActivityPopoverModel, RunningLabelCountsOnlyRunningTasks) {
    set_language_column(0);
    EXPECT_EQ(running_tab_label({task(TaskState::Done), task(TaskState::Failed),
                                 task(TaskState::Cancelled)}),
              "Running · 0");
    EXPECT_EQ(running_tab_label({task(TaskState::Running), task(TaskState::Done),
                                 task(TaskState::Running)}),
              "Running · 2");
}

// Forty finished tasks above a running one never push its card (and its Cancel) out of sight:
// the Running tab lists the running tasks alone.
TEST(ActivityPopoverModel, TheRunningTabListsOnlyRunningTasks) {
    std::vector<BackgroundTask> tasks;
    for (int i = 0; i < 40; ++i) tasks.push_back(task(TaskState::Done));
    tasks.push_back(task(TaskState::Running));
    tasks.push_back(task(TaskState::Cancelled));
    tasks.push_back(task(TaskState::Running));
    // The forty finished tasks take indexes 0 to 39, so the running ones sit at 40 and 42 with a
    // cancelled one between. The result of running_tasks points into this vector, which must not
    // grow while it is read.
    tasks[40].id = 40;
    tasks[42].id = 42;
    const std::vector<const BackgroundTask*> running = running_tasks(tasks);
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0]->id, 40u);
    EXPECT_EQ(running[1]->id, 42u);
}

TEST(ActivityPopoverModel, TheBodyFitsTheWindow) {
    struct Case {
        int wanted, room, height;
    };
    // The cases follow min(wanted, clamp(room, 96, 400)): 900 wanted in 700 stops at 400, in 250
    // it takes the room, and in 10 it still gets 96. A body wanting just 60 is not stretched.
    for (const Case& c : {Case{120, 700, 120}, Case{900, 700, 400}, Case{900, 250, 250},
                          Case{900, 10, 96}, Case{60, 10, 60}}) {
        EXPECT_EQ(activity_body_height(c.wanted, c.room), c.height)
            << c.wanted << " in " << c.room;
    }
}

TEST(ActivityPopoverModel, DayHeaders) {
    set_language_column(0);
    struct Case {
        int64_t today, day;
        const char* text;
    };
    // A day after today, such as 103 against 100, still reads as Today.
    for (const Case& c : {Case{100, 100, "Today"}, Case{100, 99, "Yesterday"},
                          Case{100, 95, "5 days ago"}, Case{100, 103, "Today"}}) {
        EXPECT_EQ(day_header_text(c.today, c.day), c.text) << c.day;
    }
}

TEST(ActivityPopoverModel, HistoryNewestFirstWithSharedHeadersOfLocalDays) {
    set_language_column(0);
    // 23:30 and 00:30 local time are two days in Tokyo and one in UTC.
    std::optional<testing::ScopedEnv> tz(std::in_place);
    // In a POSIX zone string the sign counts westwards, so JST-9 is nine hours ahead of UTC. The C
    // library rereads TZ at tzset, so that call has to follow the change.
    tz->set("TZ", "JST-9");
    tzset();
    const int64_t midnight_utc = 20000 * kDay;  // 09:00 in Tokyo
    Notifications notes;
    const NoteNow late{MonoTime{}, midnight_utc + 14 * 3600 + 1800};   // 23:30 Tokyo
    const NoteNow early{MonoTime{}, midnight_utc + 15 * 3600 + 1800};  // 00:30 Tokyo, next day
    notes.set_status_message("one", late);
    notes.set_status_message("two", late);
    notes.set_status_message("three", early);
    const int64_t today = local_stamp(early.unix_seconds).day;
    const std::vector<HistoryLine> lines = history_lines(notes.history(), UndoStacks{}, today);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].title, "three");
    EXPECT_EQ(lines[0].day_header, (DayHeader{0, "Today"}));
    EXPECT_EQ(lines[0].entry->time_text, "00:30");
    EXPECT_EQ(lines[1].title, "two");
    EXPECT_EQ(lines[1].day_header, (DayHeader{1, "Yesterday"}));
    EXPECT_EQ(lines[2].title, "one");
    EXPECT_FALSE(lines[2].day_header);
    // The optional lets the old TZ come back here, ahead of the last tzset. A plain local would
    // restore it at the end of the scope, after the zone had been read again.
    tz.reset();
    tzset();  // the zone the other tests run in
}

TEST(ActivityPopoverModel, UndoAndRedoOnlyWhereTheStackTopsPoint) {
    set_language_column(0);
    Notifications notes;
    const NoteNow now{MonoTime{}, 1000 * kDay};
    // The returned ids tie a history record to its undo entry. Both calls pass the same flags, so
    // the warning on the second record comes from its "1 failed" detail.
    const uint64_t first = notes.record_finished_op("delete a", "", true, false, now);
    const uint64_t second = notes.record_finished_op("delete b", "1 failed", true, false, now);
    UndoStacks stacks;
    stacks.push_undo_entry(first, undo_actions::Rename{"a", "b"});
    stacks.push_undo_entry(second, undo_actions::Rename{"c", "d"});
    const int64_t today = local_stamp(now.unix_seconds).day;

    std::vector<HistoryLine> lines = history_lines(notes.history(), stacks, today);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].undo);
    EXPECT_TRUE(lines[0].warning);
    EXPECT_FALSE(lines[1].undo);
    EXPECT_FALSE(lines[1].warning);

    // Undo takes the newest record: its entry is undone and carries Redo; Undo moves on.
    stacks.push_redo(*stacks.take_undo());
    // Moving the entry between the stacks does not reach the notes, so the record is marked as
    // undone separately.
    notes.set_undo_row_flag(second, true);
    lines = history_lines(notes.history(), stacks, today);
    EXPECT_EQ(lines[0].title, "delete b · undone");
    EXPECT_TRUE(lines[0].muted);
    EXPECT_FALSE(lines[0].undo);
    EXPECT_TRUE(lines[0].redo);
    EXPECT_TRUE(lines[1].undo);
    EXPECT_FALSE(lines[1].redo);
}

class ActivityActions : public ::testing::Test {
protected:
    void SetUp() override { set_language_column(0); }
    NoteNow now{MonoTime{}, 1000 * kDay};
    WorkspaceState state;
};

TEST_F(ActivityActions, TaskButtonOpensOnlyWithSomethingToShow) {
    // With no tasks and no history the button can close the popover but not open it. A status
    // message also enters the history, which is enough to show.
    state.activity_open = true;
    press_activity_button(state);
    EXPECT_FALSE(state.activity_open);
    press_activity_button(state);
    EXPECT_FALSE(state.activity_open);
    state.notes.set_status_message("copied", now);
    press_activity_button(state);
    EXPECT_TRUE(state.activity_open);
    press_activity_button(state);
    EXPECT_FALSE(state.activity_open);
}

TEST_F(ActivityActions, ClearHistoryKeepsRunningTasksAndThePopoverWithThem) {
    const uint64_t running = state.activity.begin_task("copy", "a", 2);
    const uint64_t done = state.activity.begin_task("move", "b", 1);
    state.activity.finish_task(done, state.notes, {true, true}, now);
    state.notes.set_status_message("earlier", now);
    state.activity_open = true;

    // The clearing leaves a history line of its own, so one entry remains, not zero. The running
    // task keeps the popover open.
    clear_finished_history(state, now);
    ASSERT_EQ(state.activity.tasks().size(), 1u);
    EXPECT_EQ(state.activity.tasks()[0].id, running);
    EXPECT_TRUE(state.activity_open);
    ASSERT_EQ(state.notes.history().size(), 1u);
    EXPECT_EQ(state.notes.history()[0].title, "cleared finished task history");

    // A cancelled task counts as finished, so the second clearing removes it and closes the
    // popover, though the history still holds the new line.
    state.activity.cancel_task(running);
    clear_finished_history(state, now);
    EXPECT_TRUE(state.activity.tasks().empty());
    EXPECT_FALSE(state.activity_open);
    ASSERT_EQ(state.notes.history().size(), 1u);
    EXPECT_EQ(status_message(state), "cleared finished task history");
}

TEST_F(ActivityActions, CancelAllCancelsEveryRunningTask) {
    const uint64_t a = state.activity.begin_task("copy", "a", 2);
    const uint64_t b = state.activity.begin_task("move", "b", 2);
    state.activity.finish_task(b, state.notes, {true, true}, now);
    const uint64_t c = state.activity.begin_task("Delete", "c", 2);
    // The pointer is taken before the cancel, so the later load shows that the flag already handed
    // out is the one raised.
    const CancelFlag flag_a = state.activity.find(a)->cancel;
    cancel_all_tasks(state, now);
    EXPECT_EQ(state.activity.find(a)->state, TaskState::Cancelled);
    EXPECT_TRUE(flag_a->load());
    EXPECT_EQ(state.activity.find(b)->state, TaskState::Done);
    EXPECT_EQ(state.activity.find(c)->state, TaskState::Cancelled);
    EXPECT_EQ(status_message(state), "cancelled all running tasks");
}

}  // namespace
}  // namespace tovimar
