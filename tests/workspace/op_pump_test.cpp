/*
 * Tests how the pump turns operation events into user-visible records. An operation is queued
 * under an id, TrackedOps links that id to a task and a kind, and handle_op_events uses the link
 * to update the task, the status, the history, the toasts and the undo stack. Some tests run the
 * real worker; others write the link and the events by hand to fix an exact outcome. The outcome
 * text has one line per item, with a separator byte between its two halves and a leading "!" on
 * failures.
 */
#include "workspace/op_pump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "ops/data_folder_fixture.h"
#include "ops/op_queue.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;

NoteNow now() { return NoteNow{MonoTime{}, 1'700'000'000}; }

class OpPump : public testing::DataFolderTest {
protected:
    // Each call passes the same four members, so what one batch of events records is there for the
    // next batch and for the checks.
    PumpModels models() { return PumpModels{tasks, notes, stacks, tracked}; }

    // Runs the operation on the real worker and hands every event to the pump until it ended.
    PumpEffects queue_and_pump(FileOp op, FileOpKind kind, uint64_t total) {
        // Dereferencing relies on the operation having been queued. The task id is kept so that a
        // test can look the task up after it has left the tracking table.
        task = *queue_tracked_file_op(std::move(op), kind, "DDS recycle", "Delete", total, models(),
                                      now());
        PumpEffects effects;
        // The pump drops the entry when the operation ends, which is what stops this loop.
        while (!tracked.tasks.empty()) {
            std::vector<OpEvent> events = take_op_events();
            if (events.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            PumpEffects e = handle_op_events(events, models(), {}, now());
            // An effect may come with any batch, so the flags are gathered and an early one isn't
            // lost to a later batch without it.
            effects.refresh_active_pane |= e.refresh_active_pane;
            effects.relist_trash |= e.relist_trash;
        }
        return effects;
    }

    ActivityList tasks;
    Notifications notes;
    UndoStacks stacks;
    TrackedOps tracked;
    uint64_t task = 0;
};

TEST_F(OpPump, RecycleWithOneMissingPath) {
    const std::string a = dir.write("w/a", "a");
    const std::string b = dir.write("w/b", "b");
    const std::string missing = dir / "w/missing";
    // The missing path stands between two good ones, so b reaching the trash shows that a failure
    // doesn't stop the rest.
    queue_and_pump(file_ops::TrashMany{{a, missing, b}}, FileOpKind::Recycle, 3);

    EXPECT_TRUE(notes.status_message().starts_with("recycle partially failed (2 ok): "))
        << notes.status_message();
    ASSERT_EQ(stacks.undo().size(), 1u);
    EXPECT_EQ(std::get<undo_actions::Delete>(stacks.undo()[0].action).pairs.size(), 2u);
    const HistoryEntry& entry = notes.history().front();
    EXPECT_EQ(entry.title, "DDS recycle");
    EXPECT_TRUE(entry.undoable);
    // The undo record, the history entry and the toast carry one id, which lets an Undo offered in
    // a notification find its record.
    EXPECT_EQ(stacks.undo()[0].history_id, entry.id);
    ASSERT_FALSE(notes.toasts().empty());
    EXPECT_EQ(notes.toasts().front().kind, ToastKind::Warn);
    EXPECT_EQ(notes.toasts().front().history_id, entry.id);
    // A partial failure still ends as Done with a warning toast; Failed is kept for a run in which
    // nothing succeeded.
    EXPECT_EQ(tasks.find(task)->state, TaskState::Done);
    EXPECT_FALSE(fs::exists(a));
}

TEST_F(OpPump, RecycleWhereEverythingFails) {
    // Neither path exists, so there is no pair to undo: no record is pushed and the history entry
    // offers no undo.
    queue_and_pump(file_ops::TrashMany{{dir / "x", dir / "y"}}, FileOpKind::Recycle, 2);
    EXPECT_TRUE(stacks.undo().empty());
    EXPECT_FALSE(notes.history().front().undoable);
    EXPECT_EQ(tasks.find(task)->state, TaskState::Failed);
    EXPECT_EQ(tasks.find(task)->status, "failed");
}

TEST_F(OpPump, RestoreOntoATakenPlaceAndPurge) {
    const std::string a = dir.write("w/a", "a");
    queue_and_pump(file_ops::TrashMany{{a}}, FileOpKind::Recycle, 1);
    EXPECT_EQ(notes.status_message(), "moved 1 item to recycle bin (Ctrl+Z to undo)");
    const std::string trashed =
        std::get<undo_actions::Delete>(stacks.undo()[0].action).pairs[0].second;
    // A new file takes the old place, so the restore has to fail rather than overwrite it.
    dir.write("w/a", "new");

    PumpEffects effects =
        queue_and_pump(file_ops::MoveNoOverwrite{trashed, a}, FileOpKind::Restore, 1);
    EXPECT_EQ(notes.status_message(), "restore failed: target already exists: " + a);
    EXPECT_EQ(tasks.find(task)->state, TaskState::Failed);
    // The trash is listed again even after a failed restore.
    EXPECT_TRUE(effects.relist_trash);

    // Purging removes the folder around the trashed item, not just the item itself.
    effects =
        queue_and_pump(file_ops::RemoveTree{fs::path(trashed).parent_path()}, FileOpKind::Purge, 1);
    EXPECT_EQ(notes.status_message(), "purged");
    EXPECT_TRUE(effects.relist_trash);
    EXPECT_FALSE(fs::exists(trashed));
    EXPECT_EQ(read_text(a), "new");
}

TEST_F(OpPump, CancelledAfterFourOfTen) {
    const uint64_t id = tasks.begin_task("Delete", "t", 10);
    // Entered by hand under operation id 7, so the made-up events below find their task without a
    // worker.
    tracked.tasks[7] = id;
    tracked.kinds[7] = FileOpKind::Recycle;
    std::string text;
    // Four lines such as "/w/0", separator, "/trash/0": the items finished before the cancel.
    for (int i = 0; i < 4; ++i)
        text += "/w/" + std::to_string(i) + "\x1f/trash/" + std::to_string(i) + "\n";
    // Progress 4 of 10 comes first, then the outcome with its cancelled flag set. The four
    // finished items still get an undo record.
    const OpEvent events[] = {OpEvent{7, OpProgress{4, 10}}, OpEvent{7, FileOpOutcome{text, true}}};
    handle_op_events({std::begin(events), std::end(events)}, models(), {}, now());

    EXPECT_EQ(notes.status_message(), "recycle move cancelled (4 done)");
    EXPECT_EQ(std::get<undo_actions::Delete>(stacks.undo()[0].action).pairs.size(), 4u);
    EXPECT_EQ(tasks.find(id)->state, TaskState::Cancelled);
    EXPECT_EQ(tasks.find(id)->detail, "cancelled");
    EXPECT_EQ(notes.history().front().detail, "cancelled");
}

// Failures read "{path}: {reason}": no separator byte shows, odd bytes show escaped, and a long
// path gives way in the middle so the reason is never cut.
TEST_F(OpPump, FailureTextsJoinPathAndWholeReason) {
    const uint64_t id = tasks.begin_task("Delete", "t", 2);
    tracked.tasks[9] = id;
    tracked.kinds[9] = FileOpKind::Recycle;
    const std::string long_path = "/w/" + std::string(300, 'p') + "/end";
    // Two failures and one success. The doubled backslashes make the escapes plain text, as the
    // pump receives them, and the last line has no newline but must still be read.
    const std::string text = "!" + long_path + "\x1fNo space left on device\n" +
                             "!/w/caf\\xE9\\nx\x1fPermission denied\n" + "/w/ok\x1f/trash/ok";
    const OpEvent events[] = {OpEvent{9, FileOpOutcome{text, false}}};
    handle_op_events({std::begin(events), std::end(events)}, models(), {}, now());

    const std::string status = notes.status_message();
    EXPECT_EQ(status.find('\x1f'), std::string::npos) << status;
    EXPECT_NE(status.find("/end: No space left on device; /w/caf\\xE9\\nx: Permission denied"),
              std::string::npos)
        << status;
    const std::string& detail = notes.history().front().detail;
    // The start of the path, the ellipsis and "/end" with its reason all survive, so the cut falls
    // inside the run of 300 letters.
    EXPECT_TRUE(detail.starts_with("/w/ppp")) << detail;
    EXPECT_NE(detail.find("…"), std::string::npos) << detail;
    EXPECT_NE(detail.find("/end: No space left on device"), std::string::npos) << detail;
    const auto& pairs = std::get<undo_actions::Delete>(stacks.undo()[0].action).pairs;
    // Failed items are left out of the undo record; only the one that was moved can be put back.
    EXPECT_EQ(pairs, (PathPairs{{"/w/ok", "/trash/ok"}}));
}

TEST(OpPumpDetail, CutsToCodePoints) {
    struct Case {
        std::string text;
        size_t limit;
        std::string kept;
    };
    // The second text has two letters of two bytes each before the x, so a limit of 2 keeps four
    // bytes. A limit beyond the end keeps the whole text.
    const Case cases[] = {
        {"abc", 2, "ab"}, {"\xC3\xA9\xC3\xA9x", 2, "\xC3\xA9\xC3\xA9"}, {"ab", 5, "ab"}};
    for (const Case& c : cases) EXPECT_EQ(first_code_points(c.text, c.limit), c.kept);
}

}  // namespace
}  // namespace tovimar
