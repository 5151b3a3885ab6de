/*
 * Runs the whole operation pump against real files, the real worker thread and a drop folder, with
 * only the window replaced by counters. Messages enter as drop files or through the listener's
 * inbox, run_op_pump acts on them and collects worker events, and the outcome shows in the notes,
 * the activity list and the undo stacks. Undo and redo take the same road: the call starts the
 * work, and later pumps report its end. Tests that involve the worker must therefore keep pumping
 * until the expected state appears.
 */
#include "workspace/op_pump_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "app/dds_drop.h"
#include "app/dds_listener.h"
#include "app/dds_message.h"
#include "data/data_paths.h"
#include "data/ui_wake.h"
#include "ops/app_trash.h"
#include "ops/data_folder_fixture.h"
#include "support/bus_ports.h"
#include "workspace/center_test_support.h"
#include "workspace/undo_commands.h"
#include "workspace/undo_redo.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;

// Time moves only when a test passes other milliseconds; the second value is the same in every
// call.
NoteNow at(int ms) { return NoteNow{MonoTime{} + std::chrono::milliseconds(ms), 1'700'000'000}; }

// Fixture with a drop folder and a window whose callbacks only record: raise and quit count their
// calls, and copy_path stores the path and reports success. Tests replace a callback when they
// need a failure.
class OpPumpRun : public testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        drop_dir = ensure_dds_drop_dir();
        window.raise = [this] { ++raised; };
        window.quit = [this] { ++quits; };
        window.copy_path = [this](const std::string& path) {
            copied.push_back(path);
            return Status{};
        };
    }

    void drop(const std::string& kind, const std::string& path) {
        ASSERT_TRUE(write_dds_drop_file(drop_dir, kind, path).ok());
    }

    // Without an inbox the drop folder is the only source. No change check is passed either, so
    // the folder is read on every pump.
    void pump(DdsInbox* inbox = nullptr, int ms = 0) {
        run_op_pump(state, BusSources{inbox, drop_dir}, window, at(ms));
    }

    // Pumps until `done` holds; the worker answers on its own thread.
    template <typename Done>
    void pump_until(Done done) {
        // Up to 5000 rounds of at least 2 ms each, so a worker that is merely slow gets ten
        // seconds or more before the test fails.
        for (int i = 0; i < 5000 && !done(); ++i) {
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal assertion returns only from this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(done()) << "the worker did not answer";
    }

    void pump_until_status(const std::string& status) {
        pump_until([&] { return state.notes.status_message() == status; });
    }

    WorkspaceState state;
    PumpWindow window;
    std::string drop_dir;
    int raised = 0;
    int quits = 0;
    std::vector<std::string> copied;
};

TEST_F(OpPumpRun, DropFilesAreActedOnAndDeleted) {
    const std::string file = dir.write("w/a.txt", "a");
    struct Case {
        std::string kind, path, status;
        int raised, quits;
        size_t copied;
    };
    // One row per kind: ping only reports, reveal raises the window, yank copies the path and
    // tells so, quit asks to close. The zeros check that no kind sets off another's callback.
    const Case cases[] = {
        {"ping", "/some/where", "DDS event ping: /some/where", 0, 0, 0},
        {"reveal", "", "", 1, 0, 0},
        {"yank", file, "DDS: copied " + file, 0, 0, 1},
        {"quit", "", "", 0, 1, 0},
    };
    for (const Case& c : cases) {
        // All cases share one state, so the notes and the counters are cleared before each.
        state.notes = Notifications{};
        raised = quits = 0;
        copied.clear();
        drop(c.kind, c.path);
        pump();
        EXPECT_EQ(state.notes.status_message(), c.status) << c.kind;
        EXPECT_EQ(raised, c.raised) << c.kind;
        EXPECT_EQ(quits, c.quits) << c.kind;
        EXPECT_EQ(copied.size(), c.copied) << c.kind;
        // The file is gone after one pump, so a message can't be acted on again by the next one.
        EXPECT_TRUE(fs::is_empty(drop_dir)) << c.kind;
    }
}

TEST_F(OpPumpRun, DropFolderIsReadOnlyWhenItsWatchSaysItChanged) {
    bool changed = false;
    drop("ping", "/some/where");
    // While the check says false, the waiting file is neither read nor deleted. It is still there
    // to be handled once the check says true.
    run_op_pump(state, BusSources{nullptr, drop_dir, [&] { return changed; }}, window, at(0));
    EXPECT_EQ(state.notes.status_message(), "");
    EXPECT_FALSE(fs::is_empty(drop_dir));
    changed = true;
    run_op_pump(state, BusSources{nullptr, drop_dir, [&] { return changed; }}, window, at(300));
    EXPECT_EQ(state.notes.status_message(), "DDS event ping: /some/where");
    EXPECT_TRUE(fs::is_empty(drop_dir));
}

TEST_F(OpPumpRun, YankFailureIsTold) {
    const std::string file = dir.write("w/a.txt", "a");
    window.copy_path = [](const std::string&) { return Status(Error{"no clipboard"}); };
    drop("yank", file);
    pump();
    EXPECT_EQ(state.notes.status_message(), "DDS yank failed: no clipboard");
}

TEST_F(OpPumpRun, DropFileOfAnotherUserChangesNothing) {
    const std::string file = dir.write("w/a.txt", "a");
    drop("trash", file);
    // The drop file is named after its kind, so the trash message lies in "trash.ping".
    const std::string ping = drop_dir + "/trash.ping";
    // Giving the file to another owner takes root rights; without them the case is skipped, not
    // failed.
    if (::chown(ping.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "chown needs root";
    pump();
    EXPECT_EQ(state.notes.status_message(), "");
    EXPECT_TRUE(state.activity.tasks().empty());
    EXPECT_TRUE(fs::exists(file));
}

// The worker wakes the UI for its events and for each undo or redo outcome, so a sleeping pump
// hears of them.
TEST_F(OpPumpRun, TrashUndoRedoThroughThePump) {
    // Atomic because the hook is called from the worker thread while the test thread reads the
    // count.
    std::atomic<int> wakes{0};
    // The comparison adds 1 for the pump topic and 0 for other topics.
    set_ui_wake_hook([&](UiWakeTopic topic) { wakes += topic == UiWakeTopic::pump; });
    const std::string file = dir.write("w/a.txt", "a");
    drop("trash", file);
    pump_until_status("moved 1 item to recycle bin (Ctrl+Z to undo)");
    EXPECT_GE(wakes.load(), 1);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(item_folders().size(), 1u);
    EXPECT_EQ(state.activity.tasks().at(0).state, TaskState::Done);
    ASSERT_EQ(state.undo_stacks.undo().size(), 1u);

    // Trashing has already raised the count, so the undo is measured against this value and not
    // against zero.
    const int before_undo = wakes.load();
    undo_last_operation(state, at(0));
    EXPECT_TRUE(state.undo_stacks.undo().empty());  // taken at once, put back by the worker
    pump_until_status("undid delete of 1 item");
    EXPECT_GT(wakes.load(), before_undo);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(state.undo_stacks.undo().empty());
    // The finished undo has moved the record to the redo stack, which is what the redo below takes
    // up.
    EXPECT_EQ(state.undo_stacks.redo().size(), 1u);

    redo_last_operation(state, at(0));
    pump_until_status("redid delete of 1 item");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(state.undo_stacks.undo().size(), 1u);
    // The hook refers to the local counter, so it is removed here before that counter goes out of
    // scope.
    set_ui_wake_hook({});
}

TEST_F(OpPumpRun, HandlerRowsAreUndoAndRedo) {
    const StateHandlerRows rows = undo_commands_handler_rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].action, Action::UndoEdit);
    EXPECT_EQ(rows[1].action, Action::RedoEdit);
    // Both stacks are empty, so each row ends in a message of its own, which shows that the rows
    // aren't swapped.
    rows[0].run(state);
    EXPECT_EQ(state.notes.status_message(), "nothing to undo");
    rows[1].run(state);
    EXPECT_EQ(state.notes.status_message(), "nothing to redo");
}

TEST_F(OpPumpRun, NotificationUndoActsOnlyForTheNewestRecord) {
    const std::string a = dir.write("w/a.txt", "a");
    const std::string b = dir.write("w/b.txt", "b");
    drop("trash", a);
    pump_until_status("moved 1 item to recycle bin (Ctrl+Z to undo)");
    const uint64_t older = state.undo_stacks.undo().back().history_id;
    drop("trash", b);
    // Both deletes end in the same status text, so the second is recognized by the size of the
    // undo stack.
    pump_until([&] { return state.undo_stacks.undo().size() == 2; });
    const uint64_t newer = state.undo_stacks.undo().back().history_id;

    // The refusal comes at once, without a pump, and takes nothing off the stack.
    undo_from_notification(state, older, at(0));
    EXPECT_EQ(state.notes.status_message(), "only the most recent operation can be undone");
    EXPECT_EQ(state.undo_stacks.undo().size(), 2u);

    // The id matches the top record, so b comes back while a stays in the trash.
    undo_from_notification(state, newer, at(0));
    pump_until_status("undid delete of 1 item");
    EXPECT_TRUE(fs::exists(b));
    EXPECT_FALSE(fs::exists(a));
}

TEST_F(OpPumpRun, RenameUndoPlacesTheActivePanesCursor) {
    // The state and the shell share one selection model, so the active pane set on it counts for
    // both.
    auto model = std::make_shared<PaneSelection>();
    state.pane_selection = model;
    state.center_shell =
        std::make_shared<CenterShell>(model, testing::located_pane_factory(model), "/");
    model->active_pane_id = "mid-right";
    const std::string from = dir / "w/before";
    const std::string to = dir / "w/after";
    // Only the renamed folder is created: the disk looks as if the rename had been done, and the
    // undo has to move it back.
    fs::create_directories(to);
    state.undo_stacks.push_undo_entry(1, undo_actions::Rename{from, to});

    undo_last_operation(state, at(0));
    pump_until_status("undid rename: " + from);
    const PanePtr pane = state.center_shell->pane_entity_by_id("mid-right");
    ASSERT_TRUE(pane && pane->select.cursor);
    EXPECT_EQ(*pane->select.cursor, (PaneItemRef{from, true}));
}

// A large undo is a task "Undo" with progress that ends with it; a small one makes no task.
TEST_F(OpPumpRun, ALargeUndoShowsAsATask) {
    // The two sizes stand for an undo that stays untracked and one large enough for a task.
    for (const size_t count : {size_t{3}, size_t{500}}) {
        SCOPED_TRACE(count);
        state.activity.remove_finished();
        PathPairs pairs;
        for (size_t i = 0; i < count; ++i) {
            const std::string path = dir.write("big/f" + std::to_string(i), "x");
            // Each pair holds the original path first and its place in the trash second, the order
            // the undo needs to put the file back.
            pairs.emplace_back(path, *move_to_app_trash(path));
        }
        state.undo_stacks.push_undo_entry(1, undo_actions::Delete{pairs});
        undo_last_operation(state, at(0));
        const bool tracked = count > kUndoTaskItems;
        // Checked before any pumping: the task is listed by the undo call itself, not by the first
        // progress event.
        ASSERT_EQ(state.activity.tasks().size(), tracked ? 1u : 0u);
        pump_until_status("undid delete of " + std::to_string(count) + " items");
        if (!tracked) continue;
        const BackgroundTask& task = state.activity.tasks().front();
        EXPECT_EQ(task.kind_label, "Undo");
        EXPECT_EQ(task.title, "delete 500 items");
        EXPECT_EQ(task.state, TaskState::Done);
        EXPECT_EQ(task.done, 500u);
        // The finished operation also leaves the tracking table, though its task stays visible in
        // the activity list.
        EXPECT_TRUE(state.tracked_ops.tasks.empty());
    }
}

// Adds nothing to the base fixture, but gives the tests that use the bus ports a suite name by
// which they can be filtered.
class OpPumpRunBusPorts : public OpPumpRun {};

TEST_F(OpPumpRunBusPorts, OneMessageByBothCarriersIsHandledOnce) {
    // Held for the whole test, from before the listener starts until after it is gone, since
    // locals are destroyed in reverse order.
    testing::BusPortsLock ports;
    Result<std::unique_ptr<DdsListener>> listener = start_dds_listener();
    ASSERT_TRUE(listener.ok()) << listener.error().message;
    DdsInbox* inbox = &(*listener)->inbox();

    const std::string file = dir.write("w/a.txt", "a");
    ASSERT_TRUE(send_dds_message("trash", file).ok());
    drop("trash", file);
    const std::string done = "moved 1 item to recycle bin (Ctrl+Z to undo)";
    // Spelled out instead of using pump_until, because that helper pumps without an inbox and
    // would miss the listener's copy.
    for (int i = 0; i < 2000 && state.notes.status_message() != done; ++i) {
        pump(inbox);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The other carrier's copy, however late within its 2 s, changes nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pump(inbox);
    EXPECT_FALSE(fs::exists(file));
    // A second handling would have shown up as a second task.
    EXPECT_EQ(state.activity.tasks().size(), 1u);
    EXPECT_EQ(state.notes.status_message(), done);
}

}  // namespace
}  // namespace tovimar
