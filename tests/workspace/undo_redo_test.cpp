/*
 * Performs undo and redo on real files and checks the stacks, the status messages and the history
 * along with them. An operation is recorded by pushing an entry; undo or redo then takes the
 * newest record off its stack, does the file work and applies the outcome. Applying puts the items
 * that succeeded on the opposite stack and those that failed or were not reached back where they
 * came from. Between taking and applying, the record is on neither stack, so both steps belong
 * together. Stack limits and labels are checked without files.
 */
#include "workspace/undo_redo.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <thread>

#include "ops/app_trash.h"
#include "ops/data_folder_fixture.h"
#include "ops/op_queue.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;

// A constant time for the notes, so that no result depends on the clock.
NoteNow now() { return NoteNow{MonoTime{}, 1'700'000'000}; }

// The file work runs on the operation worker, as in the program.
UndoOutcome on_worker(bool redo, UndoRecord record) {
    EXPECT_TRUE(queue_undo_work(redo, std::move(record)).ok());
    for (;;) {
        // Taking removes the finished outcomes from the queue and only the first is returned, so
        // one job at a time may be waiting here.
        std::vector<UndoOutcome> done = take_undo_outcomes();
        if (!done.empty()) return std::move(done.front());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class UndoRedo : public testing::DataFolderTest {
protected:
    // Undo (or redo) the newest record as the commands do: take it, perform, apply.
    std::optional<CursorTarget> run(bool redo) {
        // On an empty stack this sets the status message and returns nothing, and then there is no
        // outcome to apply.
        std::optional<UndoRecord> record = take_for_command(redo, stacks, notes, now());
        if (!record) return std::nullopt;
        return apply_undo_outcome(on_worker(redo, std::move(*record)), stacks, notes, false, now());
    }

    // Moves existing files to the trash and records that as one delete. In each pair the original
    // path comes first and the trash path second. The history note is made before the undo entry,
    // because the entry carries the note's id. The result of each move is used without a check, so
    // every path must be one that can be trashed.
    uint64_t trash_into_record(const std::vector<std::string>& paths) {
        PathPairs pairs;
        for (const std::string& p : paths) pairs.emplace_back(p, *move_to_app_trash(p));
        const uint64_t id = notes.record_finished_op("moved", "", true, false, now());
        stacks.push_undo_entry(id, undo_actions::Delete{pairs});
        return id;
    }

    UndoStacks stacks;
    Notifications notes;
};

TEST_F(UndoRedo, DeleteRoundTrip) {
    const std::string a = dir.write("w/a.txt", "a");
    const std::string b = dir.write("w/b.txt", "b");
    const uint64_t id = trash_into_record({a, b});

    run(false);
    EXPECT_EQ(notes.status_message(), "undid delete of 2 items");
    EXPECT_EQ(read_text(a), "a");
    EXPECT_EQ(read_text(b), "b");
    // The first history entry is the delete itself: undo marks it as undone and redo takes the
    // mark away. The undo also adds an entry of its own at the back.
    EXPECT_TRUE(notes.history()[0].undone);
    EXPECT_EQ(notes.history()[0].id, id);
    EXPECT_EQ(stacks.redo().size(), 1u);
    EXPECT_EQ(notes.history().back().title, "Undo: delete 2 items");

    run(true);
    EXPECT_EQ(notes.status_message(), "redid delete of 2 items");
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(notes.history()[0].undone);
    ASSERT_EQ(stacks.undo().size(), 1u);
    // These pairs were pushed by the redo, which trashed the files again. The file must really lie
    // at the recorded trash path, or the next undo could not find it.
    const auto& again = std::get<undo_actions::Delete>(stacks.undo()[0].action).pairs;
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(read_text(again[1].second), "b");
    // The entry keeps the id of the first delete through undo and redo, which ties it to the same
    // history note.
    EXPECT_EQ(stacks.undo()[0].history_id, id);
}

// The item that failed stays on the undo stack, so Ctrl+Z can try it again; the one that came
// back goes to the redo stack alone.
TEST_F(UndoRedo, OccupiedOriginalFailsThatItemOnly) {
    const std::string a = dir.write("w/a.txt", "a");
    const std::string b = dir.write("w/b.txt", "b");
    trash_into_record({a, b});
    // Occupies the original place of the first file, so that its restore must fail while the
    // second can go on.
    dir.write("w/a.txt", "new");

    run(false);
    EXPECT_EQ(notes.status_message(), "undo delete partially failed: target already exists: " + a);
    EXPECT_EQ(read_text(a), "new");
    EXPECT_EQ(read_text(b), "b");
    // One item is still in the trash, so the delete does not count as undone yet.
    EXPECT_FALSE(notes.history()[0].undone);
    EXPECT_EQ(notes.toasts().back().kind, ToastKind::Warn);
    ASSERT_EQ(stacks.redo().size(), 1u);
    EXPECT_EQ(std::get<undo_actions::Delete>(stacks.redo()[0].action).pairs.size(), 1u);
    ASSERT_EQ(stacks.undo().size(), 1u);
    const auto& kept = std::get<undo_actions::Delete>(stacks.undo()[0].action).pairs;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].first, a);

    fs::remove(a);
    run(false);
    EXPECT_EQ(notes.status_message(), "undid delete of 1 item");
    EXPECT_EQ(read_text(a), "a");
    EXPECT_TRUE(stacks.undo().empty());
    // Each of the two runs leaves a redo record of its own; the retried item is not merged into
    // the earlier one.
    EXPECT_EQ(stacks.redo().size(), 2u);
}

// The original place is on a full disk: the undo fails with "{path}: {reason}" in full, the
// record stays, and once there is room again the same Ctrl+Z brings the item back whole.
TEST_F(UndoRedo, FullDiskKeepsTheRecordForAnotherTry) {
    const std::string place = dir / "small";
    fs::create_directories(place);
    // A file system of its own with a fixed size can be filled up without touching the real disk.
    if (::mount("tmpfs", place.c_str(), "tmpfs", 0, "size=20m") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    }
    const std::string content(8u << 20, 'k');
    const std::string path = dir.write("small/keep me.bin", content);
    trash_into_record({path});
    ASSERT_FALSE(fs::exists(path));
    // Of 20 MB, the filler takes 15 and leaves about 5, too little for the 8 MB file. Removing the
    // filler later makes room for it.
    const std::string filler = dir.write("small/filler", std::string(15u << 20, 'f'));

    run(false);
    EXPECT_EQ(notes.status_message(),
              "undo delete partially failed: " + path + ": No space left on device");
    EXPECT_FALSE(fs::exists(path));
    for (const auto& entry : fs::directory_iterator(place)) {
        EXPECT_EQ(entry.path(), filler) << "no cut-short copy stays";
    }
    ASSERT_EQ(stacks.undo().size(), 1u);
    EXPECT_TRUE(stacks.redo().empty());

    fs::remove(filler);
    run(false);
    EXPECT_EQ(notes.status_message(), "undid delete of 1 item");
    EXPECT_EQ(read_text(path), content);
    ::umount(place.c_str());
}

TEST_F(UndoRedo, RemovedOriginalFolderIsRecreated) {
    const std::string a = dir.write("gone/deep/a.txt", "a");
    trash_into_record({a});
    // Both folder levels vanish, so the undo has to create them again before the file can go back.
    fs::remove_all(dir / "gone");
    run(false);
    EXPECT_EQ(read_text(a), "a");
}

TEST_F(UndoRedo, EmptyStacksSayNothingTo) {
    struct Case {
        bool redo;
        const char* status;
    };
    for (const Case& c : {Case{false, "nothing to undo"}, Case{true, "nothing to redo"}}) {
        EXPECT_FALSE(take_for_command(c.redo, stacks, notes, now()));
        EXPECT_EQ(notes.status_message(), c.status);
    }
}

TEST_F(UndoRedo, NotificationUndoOnlyForTheNewestRecord) {
    const std::string a = dir.write("w/a.txt", "a");
    const std::string b = dir.write("w/b.txt", "b");
    const uint64_t older = trash_into_record({a});
    const uint64_t newer = trash_into_record({b});
    EXPECT_FALSE(notification_undo_available(stacks, older));
    // The refusal only sets the status message; both records stay on the stack and can still be
    // undone in order.
    EXPECT_FALSE(take_for_notification_undo(older, stacks, notes, now()));
    EXPECT_EQ(notes.status_message(), "only the most recent operation can be undone");
    EXPECT_EQ(stacks.undo().size(), 2u);

    std::optional<UndoRecord> record = take_for_notification_undo(newer, stacks, notes, now());
    ASSERT_TRUE(record);
    apply_undo_outcome(on_worker(false, std::move(*record)), stacks, notes, false, now());
    EXPECT_EQ(read_text(b), "b");
    // The older delete is untouched: undoing the newer one does not reach further down the stack.
    EXPECT_FALSE(fs::exists(a));
}

TEST(UndoStacksLimits, PushesAndRedo) {
    UndoStacks stacks;
    // The ids run from 0 to 64, one more than the stack holds. The oldest, 0, is dropped, which
    // leaves 1 at the front.
    for (uint64_t i = 0; i < 65; ++i) stacks.push_undo_entry(i, undo_actions::Move{{{"a", "b"}}});
    ASSERT_EQ(stacks.undo().size(), 64u);
    EXPECT_EQ(stacks.undo().front().history_id, 1u);

    // Ids 64 and 63 go to the redo stack and one of them returns to the undo stack. That return
    // uses push_undo_direct because push_undo_entry would empty the redo stack, as the last push
    // here shows.
    stacks.push_redo(*stacks.take_undo());
    stacks.push_redo(*stacks.take_undo());
    stacks.push_undo_direct(*stacks.take_redo());
    EXPECT_EQ(stacks.redo().size(), 1u);  // a redo leaves the redo stack
    stacks.push_undo_entry(99, undo_actions::Move{{{"a", "b"}}});
    EXPECT_TRUE(stacks.redo().empty());  // a push empties it
    EXPECT_EQ(stacks.newest_undo_history_id(), 99u);
}

TEST(UndoStacksLabels, DisplayForms) {
    // The byte 0xFF is not valid UTF-8, so the label shows the replacement character U+FFFD, whose
    // bytes are EF BF BD.
    EXPECT_EQ(describe_undo_record(undo_actions::Rename{"/a\xff", "/b"}),
              "rename /a\xEF\xBF\xBD -> /b");
    EXPECT_EQ(describe_undo_record(undo_actions::Delete{{{"a", "b"}, {"c", "d"}}}),
              "delete 2 items");
    EXPECT_EQ(describe_undo_record(undo_actions::Move{{{"a", "b"}}}), "move 1 item");
}

TEST_F(UndoRedo, BulkRenameUndoNeverReplaces) {
    const std::string old_name = dir.write("w/old.txt", "taken again");
    const std::string new_name = dir.write("w/new.txt", "renamed");
    // The pair holds the original name first and the current name second. The original name is
    // taken again, so moving back would overwrite a file; the undo fails and both files keep their
    // content.
    stacks.push_undo_entry(1, undo_actions::Move{{{old_name, new_name}}});
    run(false);
    EXPECT_EQ(read_text(old_name), "taken again");
    EXPECT_EQ(read_text(new_name), "renamed");
    EXPECT_EQ(notes.status_message(),
              "undo move partially failed: target already exists: " + old_name);
}

TEST_F(UndoRedo, RenameMovesTheCursor) {
    const std::string from = dir / "w/dir_before";
    const std::string to = dir / "w/dir_after";
    // Only the new name exists on disk, which is the state after the rename being recorded. The
    // undo leads the cursor to the old name and the redo to the new one.
    fs::create_directories(to);
    stacks.push_undo_entry(1, undo_actions::Rename{from, to});
    std::optional<CursorTarget> cursor = run(false);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->path, from);
    EXPECT_EQ(notes.status_message(), "undid rename: " + from);

    cursor = run(true);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->path, to);
    EXPECT_EQ(notes.status_message(), "redid rename: " + to);
    EXPECT_EQ(stacks.undo().size(), 1u);
}

// One stack for every kind: Ctrl+Z takes the newest operation whatever it was, Ctrl+Y the one
// undone last.
TEST_F(UndoRedo, NewestOperationFirstWhateverItsKind) {
    const std::string trashed = dir.write("w/trashed.txt", "t");
    const std::string renamed = dir.write("w/renamed.txt", "r");
    const std::string moved = dir.write("w/moved.txt", "m");
    fs::create_directories(dir / "other");
    trash_into_record({trashed});
    // The rename and the move are done directly on the file system and recorded by hand, which is
    // enough because undo works from the record alone.
    fs::rename(renamed, dir / "w/renamed-2.txt");
    stacks.push_undo_entry(2, undo_actions::Rename{renamed, dir / "w/renamed-2.txt"});
    fs::rename(moved, dir / "other/moved.txt");
    stacks.push_undo_entry(3, undo_actions::Move{{{moved, dir / "other/moved.txt"}}});

    struct Step {
        bool redo;
        std::string status;
        std::string present, absent;
    };
    // Undo goes through move, rename and delete, and redo through the same three in reverse. The
    // two steps on an empty stack must report so and leave the files as they were. An empty path
    // means that there is nothing to check on that side.
    const Step steps[] = {
        {false, "undid move of 1 item", moved, dir / "other/moved.txt"},
        {false, "undid rename: " + renamed, renamed, dir / "w/renamed-2.txt"},
        {false, "undid delete of 1 item", trashed, ""},
        {false, "nothing to undo", trashed, ""},
        {true, "redid delete of 1 item", "", trashed},
        {true, "redid rename: " + (dir / "w/renamed-2.txt"), dir / "w/renamed-2.txt", renamed},
        {true, "redid move of 1 item", dir / "other/moved.txt", moved},
        {true, "nothing to redo", dir / "other/moved.txt", moved},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.status);
        run(step.redo);
        EXPECT_EQ(notes.status_message(), step.status);
        if (!step.present.empty()) EXPECT_TRUE(fs::exists(step.present));
        if (!step.absent.empty()) EXPECT_FALSE(fs::exists(step.absent));
    }
}

// A long undo reports its progress under its own sequence number; a cancel leaves every item not
// reached on the undo stack.
TEST_F(UndoRedo, TrackedUndoReportsProgressAndStopsOnCancel) {
    std::vector<std::string> paths;
    for (int i = 0; i < 300; ++i) {
        paths.push_back(dir.write("many/f" + std::to_string(i), "x"));
    }
    trash_into_record(paths);
    (void)take_op_events();

    // The event queue was drained just before, so the events read below belong to this undo. The
    // work is called directly on this thread, which means that all its events are in the queue
    // when it returns.
    UndoTracking tracking{reserve_op_sequence(), std::make_shared<std::atomic<bool>>(false)};
    UndoOutcome outcome = perform_undo(*stacks.take_undo(), &tracking);
    EXPECT_EQ(outcome.ok, 300u);
    EXPECT_FALSE(outcome.cancelled);
    uint64_t last_done = 0;
    for (const OpEvent& event : take_op_events()) {
        ASSERT_EQ(event.sequence, tracking.sequence);
        const auto& progress = std::get<OpProgress>(event.body);
        EXPECT_EQ(progress.total, 300u);
        // The count must rise with each event but may skip items; only the last event has to reach
        // 300.
        EXPECT_GT(progress.done, last_done);
        last_done = progress.done;
    }
    EXPECT_EQ(last_done, 300u);
    for (const std::string& path : paths) EXPECT_TRUE(fs::exists(path)) << path;

    trash_into_record(paths);
    // Set before the work starts, so no item is done and all 300 pairs return to the undo stack in
    // one record. The outcome of the first undo was never applied, so its record is on neither
    // stack and the size of 1 is exact.
    tracking.cancel->store(true);
    outcome = perform_undo(*stacks.take_undo(), &tracking);
    EXPECT_TRUE(outcome.cancelled);
    apply_undo_outcome(outcome, stacks, notes, false, now());
    EXPECT_EQ(notes.status_message(), "undo cancelled (0 done)");
    ASSERT_EQ(stacks.undo().size(), 1u);
    EXPECT_EQ(std::get<undo_actions::Delete>(stacks.undo()[0].action).pairs.size(), 300u);
    EXPECT_FALSE(fs::exists(paths[0]));
}

}  // namespace
}  // namespace tovimar
