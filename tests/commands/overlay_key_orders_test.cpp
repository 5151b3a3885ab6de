#include "commands/overlay_key_orders.h"

#include <gtest/gtest.h>

#include "../workspace/workspace_test_support.h"
#include "workspace/tab_rename.h"

namespace tovimar {
namespace {

using testing::WorkspaceFixture;

TEST(OverlayKeyOrders, EnterAnswersYesOnlyWhileYesIsEnabled) {
    WorkspaceFixture f;
    EXPECT_FALSE(take_enter(f.state, f.now));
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
    EXPECT_FALSE(take_escape(f.state, f.now));
}

TEST(OverlayKeyOrders, RowsServeEnterAndEscape) {
    const StateHandlerRows rows = overlay_key_rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].action, Action::OpenSelected);
    EXPECT_EQ(rows[1].action, Action::EscapeOverlay);
}

}  // namespace
}  // namespace tovimar
