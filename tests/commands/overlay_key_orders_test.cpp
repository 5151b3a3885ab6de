#include "commands/overlay_key_orders.h"

#include <gtest/gtest.h>

#include "../workspace/workspace_test_support.h"
#include "command_fixture.h"
#include "pane/pane_typing_modes.h"
#include "workspace/tab_rename.h"

namespace tovimar {
namespace {

using testing::WorkspaceFixture;

TEST(OverlayKeyOrders, EnterAnswersYesOnlyWhileYesIsEnabled) {
    WorkspaceFixture f;
    f.state.pending_confirm = PendingConfirm{"t", "m", "permanent_delete"};
    EXPECT_TRUE(take_enter(f.state, f.now));
    EXPECT_TRUE(f.state.pending_confirm);  // the purge tick is off
    f.state.pending_confirm = PendingConfirm{"t", "m", "trash_empty"};
    EXPECT_TRUE(take_enter(f.state, f.now));
    EXPECT_FALSE(f.state.pending_confirm);
}

TEST(OverlayKeyOrders, EscapeEndsTheTabRenameBeforeTheConfirmation) {
    WorkspaceFixture f;
    f.open_tabs(2);
    begin_tab_rename(f.state, 1);
    f.state.pending_confirm = PendingConfirm{"t", "m", "recycle_ask"};
    EXPECT_TRUE(take_escape(f.state, f.now));
    EXPECT_FALSE(f.state.tab_rename_target);
    EXPECT_TRUE(f.state.pending_confirm);
    EXPECT_TRUE(take_escape(f.state, f.now));
    EXPECT_FALSE(f.state.pending_confirm);
    EXPECT_EQ(status_message(f.state), "confirmation cancelled");
}

// Esc peels one layer at a time: the go-to prefix, then find, filter, visual mode, and last the
// cursor and selection. Enter ends find typing on the next match, else opens the cursor item.
TEST(OverlayKeyOrders, EscapeAndEnterReachThePaneLayersInOrder) {
    testing::CommandFixture f;
    f.dir.write("report.txt", "r");
    f.dir.write("notes.md", "n");
    ::mkdir((f.dir / "sub").c_str(), 0755);
    f.point_at("notes.md");
    MidColumnPanel& pane = f.pane();
    pane.select.visual_mode = true;
    open_filter_bar(pane);
    type_into_filter(pane, "r");
    f.state.goto_prefix_pending = true;
    const NoteNow now = note_now();

    EXPECT_TRUE(take_escape(f.state, now));
    EXPECT_FALSE(f.state.goto_prefix_pending);
    EXPECT_TRUE(pane.select.filter_mode);
    EXPECT_TRUE(take_escape(f.state, now));
    EXPECT_FALSE(pane.select.filter_mode);
    EXPECT_EQ(pane.select.filter_text, "");
    EXPECT_EQ(f.status(), "filter cleared");
    EXPECT_TRUE(take_escape(f.state, now));
    EXPECT_FALSE(pane.select.visual_mode);
    EXPECT_EQ(f.status(), "exited visual mode");
    EXPECT_TRUE(take_escape(f.state, now));
    EXPECT_FALSE(pane.select.cursor);

    open_find(pane);
    type_into_find(pane, "rep");
    EXPECT_TRUE(take_enter(f.state, now));
    EXPECT_FALSE(pane.select.find_mode);
    ASSERT_TRUE(pane.select.cursor);
    EXPECT_EQ(pane.select.cursor->path, f.dir / "report.txt");
    EXPECT_TRUE(take_escape(f.state, now));
    EXPECT_EQ(f.status(), "find cleared");

    f.point_at("sub", true);
    EXPECT_TRUE(take_enter(f.state, now));
    EXPECT_EQ(f.pane().location.current_location, f.dir / "sub/");
}

TEST(OverlayKeyOrders, RowsServeEnterAndEscape) {
    const StateHandlerRows rows = overlay_key_rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].action, Action::OpenSelected);
    EXPECT_EQ(rows[1].action, Action::EscapeOverlay);
}

}  // namespace
}  // namespace tovimar
