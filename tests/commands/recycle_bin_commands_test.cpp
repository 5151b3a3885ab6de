// The Recycle Bin's commands on a real home trash and the program's own trash: what the dialog
// lists per tab, ticks that follow keys, restore and purge of both kinds, and both emptyings.

#include "commands/recycle_bin_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>

#include "command_fixture.h"
#include "data/data_paths.h"
#include "ops/app_trash.h"
#include "support/scoped_env.h"
#include "view/model/recycle_bin_rows.h"
#include "workspace/confirm_answer.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;

// Puts both bins under the fixture's temp folders, so a test throws away, restores and purges real
// files there. A test builds its items first, then calls open() to read them, and calls settle()
// after each step that starts work in the background.
struct RecycleBinFixture : testing::CommandFixture, ::testing::Test {
    testing::ScopedEnv env;
    std::string home_trash = dir / "data/Trash";

    // The desktop's trash is the folder Trash below XDG_DATA_HOME, so this value and `home_trash`
    // have to name the same place.
    RecycleBinFixture() { env.set("XDG_DATA_HOME", dir / "data").set("HOME", dir / "home"); }

    // An item of the desktop's trash thrown away from `place`.
    std::string thrown(const std::string& name, const std::string& place) {
        // A desktop trash item is a pair: info/NAME.trashinfo records where it came from,
        // files/NAME holds the content. Nothing is created at `place` itself.
        dir.write("data/Trash/info/" + name + ".trashinfo",
                  "[Trash Info]\nPath=" + place + "\nDeletionDate=2024-01-02T03:04:05\n");
        // The returned path with "s:" in front is the item's tick key. The content names its
        // origin, so a restore can be checked by reading the file.
        return dir.write("data/Trash/files/" + name, "from " + place);
    }
    // An item of the program's trash; its key.
    std::string recycled(const std::string& relative) {
        // The file really exists at `relative` before the move, and the move takes it away from
        // there.
        const Result<std::string> moved = move_to_app_trash(dir.write(relative, "mine"));
        EXPECT_TRUE(moved);
        // Each item sits in a folder of its own, and that folder's name is the identity:
        // trash/F/mine.txt gives the key "a:F".
        return "a:" + fs::path(moved.value()).parent_path().filename().string();
    }
    // Until every job ended: operations, verbs, emptying and both readings.
    void settle() {
        // Waits at least ten seconds in total (5000 rounds of 2 ms) before giving up. A round
        // counts as the end only when no bin job runs and no tracked operation is left.
        for (int i = 0; i < 5000; ++i) {
            pump();
            poll_recycle_bin_jobs(state, note_now());
            if (!recycle_bin_jobs_running(state) && state.tracked_ops.tasks.empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // FAIL leaves only this helper, not the test that called it, so later expectations still
        // run and may fail too.
        FAIL() << "the Recycle Bin jobs never ended";
    }
    void open() {
        open_recycle_bin_overlay(state);
        settle();
    }
    // Only gives the answer. The work it starts may still be running afterwards, so callers settle
    // before they look at the disk.
    void yes() { answer_pending_confirm(state, true, note_now()); }
};

TEST_F(RecycleBinFixture, TabsCountEverythingWhileTheFilterNarrowsTheRows) {
    thrown("a.txt", dir / "work/a.txt");
    thrown("B.txt", dir / "ÄRGER/B.txt");
    recycled("work/mine.txt");
    open();
    ASSERT_TRUE(state.trash_open);
    RecycleBinView view = recycle_bin_view(state);
    EXPECT_EQ(view.system_tab, "System (2)");
    EXPECT_EQ(view.app_tab, "App soft-delete (1)");
    EXPECT_EQ(view.rows.size(), 2u);
    EXPECT_FALSE(view.ticks);

    // Only the folder ÄRGER matches, not the name B.txt, so the filter must look at locations and
    // fold case beyond ASCII.
    state.trash_filter = "ärger";  // lower-cased location
    view = recycle_bin_view(state);
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].name, "B.txt");

    state.trash_filter = "nothing like it";
    view = recycle_bin_view(state);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.empty_line, "Recycle Bin is empty");
    EXPECT_EQ(view.system_tab, "System (2)");

    state.trash_filter.clear();
    // Tab 0 is the system bin and tab 1 the program's own.
    state.trash_tab = 1;
    view = recycle_bin_view(state);
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].name, "mine.txt");
    EXPECT_EQ(view.rows[0].location, dir / "work/mine.txt");
    EXPECT_EQ(view.rows[0].size, "4 B");
}

// The time comes from the folder name: in 7-86400000 the part after the dash is milliseconds,
// 86,400 seconds or exactly one day after the epoch. A name without such a part counts as zero.
// The newer item comes first, and y.txt has no original_path.txt, so its location stays empty.
TEST_F(RecycleBinFixture, AnAppItemWithoutATimeShowsTheEpochInLocalTime) {
    data.write("trash/no-time-here/x.txt", "x");
    data.write("trash/no-time-here/original_path.txt", "/w/x.txt\n");
    data.write("trash/7-86400000/y.txt", "y");
    open();
    state.trash_tab = 1;
    // EST5 lies five hours behind UTC, so midnight on 1 January shows as 19:00 on 31 December.
    for (const auto& [zone, epoch, day] :
         {std::tuple{"UTC0", "1970-01-01 00:00", "1970-01-02 00:00"},
          std::tuple{"EST5", "1969-12-31 19:00", "1970-01-01 19:00"}}) {
        testing::ScopedEnv tz;
        tz.set("TZ", zone);
        ::tzset();
        // The items were read once by open(), but the time text is made on each call, so the same
        // items follow the zone set just above.
        const RecycleBinView view = recycle_bin_view(state);
        ASSERT_EQ(view.rows.size(), 2u);
        EXPECT_EQ(view.rows[0].deleted, day) << zone;
        EXPECT_EQ(view.rows[1].deleted, epoch) << zone;
        EXPECT_EQ(view.rows[1].location, "/w/x.txt");
        EXPECT_EQ(view.rows[0].location, "");
    }
    ::tzset();
}

TEST_F(RecycleBinFixture, TicksFollowKeysAcrossTabsAndFiltersAndPurgeCountsThemAll) {
    const std::string bin_path = thrown("a.txt", dir / "work/a.txt");
    const std::string app_key = recycled("work/mine.txt");
    open();
    toggle_trash_tick(state, "s:" + bin_path);
    state.trash_tab = 1;
    toggle_trash_tick(state, app_key);
    // This key belongs to no listed item. It still counts, which makes the question below speak of
    // 3 items and not 2.
    toggle_trash_tick(state, "s:/gone/meanwhile");
    state.trash_filter = "mine";
    EXPECT_TRUE(recycle_bin_view(state).rows.at(0).ticked);
    state.trash_tab = 0;
    state.trash_filter.clear();
    EXPECT_TRUE(recycle_bin_view(state).rows.at(0).ticked);

    ask_purge_ticked(state);
    ASSERT_TRUE(state.pending_confirm);
    EXPECT_EQ(state.pending_confirm->kind, "trash_sel_purge");
    EXPECT_EQ(state.pending_confirm->message,
              "Permanently delete 3 selected items? This cannot be undone.");
    yes();
    settle();
    EXPECT_TRUE(state.trash_selection.empty());
    EXPECT_FALSE(fs::exists(bin_path));
    // A purge has to remove the info record together with the content, or half of the pair would
    // stay behind.
    EXPECT_FALSE(fs::exists(home_trash + "/info/a.txt.trashinfo"));
    EXPECT_TRUE(state.recycle_bin.system.empty());
    EXPECT_TRUE(state.recycle_bin.app.empty());
    EXPECT_FALSE(fs::exists(dir / "work/a.txt"));
    EXPECT_FALSE(fs::exists(dir / "work/mine.txt"));
}

// The folder gone/deeper does not exist beforehand, so the restore has to create the missing
// parents.
TEST_F(RecycleBinFixture, RestoreBringsBackOneItemOfEachKind) {
    const std::string bin_path = thrown("a.txt", dir / "gone/deeper/a.txt");
    const std::string app_key = recycled("work/mine.txt");
    open();
    toggle_trash_tick(state, "s:" + bin_path);
    toggle_trash_tick(state, app_key);
    restore_ticked(state, note_now());
    // The ticks are dropped as soon as the restore starts, before any job has ended.
    EXPECT_TRUE(state.trash_selection.empty());
    settle();
    reload_app_trash(state);  // the window's pump does this after the restore's outcome
    settle();
    EXPECT_EQ(read_text(dir / "gone/deeper/a.txt"), "from " + (dir / "gone/deeper/a.txt"));
    EXPECT_EQ(read_text(dir / "work/mine.txt"), "mine");
    EXPECT_TRUE(state.recycle_bin.system.empty());
    EXPECT_TRUE(state.recycle_bin.app.empty());
}

TEST_F(RecycleBinFixture, ARestoreOntoATakenPlaceFailsAndKeepsTheItem) {
    const std::string bin_path = thrown("a.txt", dir / "work/a.txt");
    // Occupies the recorded place. The restore must neither overwrite this file nor lose the
    // trashed one.
    dir.write("work/a.txt", "newer");
    open();
    toggle_trash_tick(state, "s:" + bin_path);
    restore_ticked(state, note_now());
    settle();
    EXPECT_EQ(status(), "operation failed: target already exists: " + (dir / "work/a.txt"));
    EXPECT_EQ(read_text(dir / "work/a.txt"), "newer");
    EXPECT_EQ(state.recycle_bin.system.size(), 1u);
}

TEST_F(RecycleBinFixture, ARecordThatLeavesItsPlaceIsRefusedAndStillPurged) {
    // A relative path, one that climbs, and an absolute one with ".." inside: each is refused as a
    // restore target. Every round purges its item at the end, so the next starts with an empty
    // bin.
    for (const std::string recorded : {"relative/x", "../../x", "/a/../../x"}) {
        SCOPED_TRACE(recorded);
        const std::string key = recycled("work/mine.txt");
        const std::string folder = data_trash_dir() + "/" + key.substr(2);
        // The stream is a temporary, so the record is flushed and closed before open() reads it.
        std::ofstream(folder + "/original_path.txt") << recorded << "\n";
        open();
        state.trash_tab = 1;
        toggle_trash_tick(state, key);
        restore_ticked(state, note_now());
        settle();
        EXPECT_EQ(status(), "trash record has no valid original path: " + recorded);
        EXPECT_EQ(read_text(folder + "/mine.txt"), "mine");
        // The refused restore has already cleared the tick, so this toggle sets it again.
        toggle_trash_tick(state, key);
        ask_purge_ticked(state);
        yes();
        settle();
        EXPECT_FALSE(fs::exists(folder));
    }
}

TEST_F(RecycleBinFixture, EmptyingEitherBinAsksFirstThenEmptiesIt) {
    const std::string bin_path = thrown("a.txt", dir / "work/a.txt");
    recycled("work/mine.txt");
    recycled("work/also.txt");
    ASSERT_TRUE(act(Action::EmptyRecycleBin));
    ASSERT_TRUE(state.pending_confirm);
    EXPECT_EQ(state.pending_confirm->kind, "empty_recycle");
    EXPECT_EQ(state.pending_confirm->message,
              "Empty the system Recycle Bin? This usually cannot be undone.");
    yes();
    ASSERT_FALSE(state.activity.tasks().empty());
    const BackgroundTask& task = state.activity.tasks().back();
    EXPECT_EQ(task.kind_label, "Empty Recycle Bin");
    // Checked before settle(), while the emptying has not yet been polled to its end.
    EXPECT_EQ(task.status, "emptying...");
    settle();
    EXPECT_EQ(state.activity.tasks().back().state, TaskState::Done);
    EXPECT_EQ(status(), "system Recycle Bin emptied (use Ctrl+Z for app soft-deletes)");
    EXPECT_FALSE(fs::exists(bin_path));

    open();
    // Emptying the system bin leaves both of the program's items alone.
    ASSERT_EQ(state.recycle_bin.app.size(), 2u);
    state.trash_tab = 1;
    ask_empty_shown_bin(state);
    EXPECT_EQ(state.pending_confirm->kind, "trash_empty");
    yes();
    settle();
    reload_app_trash(state);
    settle();
    EXPECT_TRUE(state.recycle_bin.app.empty());
    // The question is asked even for an empty bin. The yes is then answered at once, with no job
    // to wait for.
    ask_empty_shown_bin(state);
    yes();
    EXPECT_EQ(status(), "app recycle bin already empty");
}

}  // namespace
}  // namespace tovimar
