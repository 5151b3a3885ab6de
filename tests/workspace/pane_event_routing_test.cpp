/*
 * Checks the step that carries requests from the pane selection model to the rest of the
 * workspace. Panes leave requests in the model, and route_pane_events takes them out, acts on the
 * state or the shell and clears them, so that a second call doesn't repeat them. Requests meant
 * for someone else stay in place.
 */
#include "workspace/pane_event_routing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../commands/command_fixture.h"
#include "pane/inline_rename.h"
#include "workspace/tab_rename.h"
#include "workspace_test_support.h"

namespace tovimar {
namespace {

using testing::WorkspaceFixture;

TEST(PaneEventRouting, ServesEachRequestOnceInOrder) {
    WorkspaceFixture f;
    f.open_tabs(2);
    // An open rename with changed text: the row press below must finish it, which turns "tab1"
    // into "work".
    begin_tab_rename(f.state, 0);
    f.state.tab_rename_text = "work";
    PaneSelection& model = *f.state.pane_selection;
    model.post_status("copied 3 items");
    model.mark_row_pressed();
    model.request_remote_form();
    // The request comes from the active pane, so the path lands in mid-right.
    model.request_open_in_other("/tmp/");
    model.request_focus_pane(1);
    route_pane_events(f.state, f.now);
    EXPECT_EQ(status_message(f.state), "copied 3 items");
    EXPECT_FALSE(f.state.tab_rename_target);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"work", "tab2"}));
    EXPECT_EQ(f.state.pending_request, "remote:");
    EXPECT_EQ(f.shell().pane_entity_by_id("mid-right")->location.current_location, "/tmp/");
    EXPECT_EQ(model.focus_pane_request, 1u);  // left for whoever serves it
    EXPECT_FALSE(model.status_text);
    EXPECT_FALSE(model.pending_request);
    EXPECT_FALSE(model.open_in_other);
}

// The empty state's "New folder" button: each press makes the next free name in the pane's folder.
TEST(PaneEventRouting, NewFolderButtonMakesTheNextFreeFolder) {
    testing::CommandFixture f;
    for (int press = 0; press < 2; ++press) {
        f.state.pane_selection->mark_pane_clicked();
        route_pane_events(f.state, note_now());
    }
    EXPECT_TRUE(std::filesystem::is_directory(f.dir / "New folder"));
    EXPECT_TRUE(std::filesystem::is_directory(f.dir / "New folder (1)"));
}

// A rename done in place becomes the newest undo record, with a history entry that offers Undo.
TEST(PaneEventRouting, AnInlineRenameIsRecordedForUndo) {
    testing::CommandFixture f;
    const std::string from = f.dir.write("draft.txt", "d");
    // The pane is listed again so that it knows the new file before the rename starts on it.
    refresh_pane(f.pane());
    begin_inline_rename(f.pane(), from);
    f.pane().rename.text = "final.txt";
    // The commit renames the file and notes it in the model; the undo record is made only by the
    // routing that follows.
    commit_inline_rename(f.pane());
    route_pane_events(f.state, note_now());
    ASSERT_EQ(f.state.undo_stacks.undo().size(), 1u);
    const UndoRecord& record = f.state.undo_stacks.undo().back();
    const auto& rename = std::get<undo_actions::Rename>(record.action);
    EXPECT_EQ(rename.from, from);
    EXPECT_EQ(rename.to, f.dir / "final.txt");
    ASSERT_FALSE(f.state.notes.history().empty());
    EXPECT_EQ(f.state.notes.history().back().id, record.history_id);
    EXPECT_TRUE(f.state.notes.history().back().undoable);
    // The note is used up, so another routing wouldn't record the same rename twice.
    EXPECT_TRUE(f.state.pane_selection->renamed_items.empty());
}

TEST(PaneEventRouting, ANewTabPathAndATabCloseRequest) {
    WorkspaceFixture f;
    // Despite its target, this opens a second tab and makes it active instead of changing the
    // first one.
    f.state.pane_selection->request_open_in_active("/tmp/");
    route_pane_events(f.state, f.now);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab2"}));
    EXPECT_EQ(f.shell().active, 1u);

    // A running task is what makes the close ask first, so it has to begin before the request is
    // routed.
    f.state.activity.begin_task("Copy", "copy", 1);
    f.shell().request_tab_close(0);
    route_pane_events(f.state, f.now);
    ASSERT_TRUE(f.state.pending_confirm);
    EXPECT_EQ(f.state.pending_confirm->kind, "close_tab_busy:1");
    // The request is cleared as soon as the question is up; from then on the pending confirmation
    // carries the close.
    EXPECT_FALSE(f.state.pane_selection->tab_close_request);
}

}  // namespace
}  // namespace tovimar
