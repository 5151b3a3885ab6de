/*
 * Covers the ways to answer a pending question: Yes, No and Escape, through the direct call, the
 * key functions and the handler rows. The question's kind is a string that is looked up in a table
 * of rows, by whole kind or by prefix, and the matching row does the work of a Yes. Targets and
 * ticks lie beside the question in the workspace state, and what happens to them depends on the
 * way out.
 */
#include "workspace/confirm_answer.h"

#include <gtest/gtest.h>

#include "workspace_test_support.h"

namespace tovimar {
namespace {

using testing::WorkspaceFixture;

PendingConfirm question(std::string kind) { return {"Title", "Message", std::move(kind)}; }

TEST(ConfirmAnswer, NoClosesTheQuestionAndDropsItsTargets) {
    WorkspaceFixture f;
    f.state.pending_confirm = question("recycle_ask");
    f.state.confirm_targets = {"/a", "/b"};
    f.state.confirm_dont_ask = true;
    answer_pending_confirm(f.state, false, f.now);
    EXPECT_FALSE(f.state.pending_confirm);
    EXPECT_TRUE(f.state.confirm_targets.empty());
    EXPECT_FALSE(f.state.confirm_dont_ask);
    EXPECT_EQ(status_message(f.state), "cancelled");
}

TEST(ConfirmAnswer, YesOnAKindWithoutARowSaysSo) {
    WorkspaceFixture f;
    f.state.pending_confirm = question("sys_purge:3");
    f.state.confirm_dont_ask = true;
    // Even when no row fits, the question is closed and the tick reset; the status gives the kind
    // with its suffix.
    answer_pending_confirm(f.state, true, f.now);
    EXPECT_FALSE(f.state.pending_confirm);
    EXPECT_FALSE(f.state.confirm_dont_ask);
    EXPECT_EQ(status_message(f.state), "unknown confirmation: sys_purge:3");
}

TEST(ConfirmAnswer, NothingPendingDoesNothing) {
    WorkspaceFixture f;
    f.state.confirm_targets = {"/a"};
    // Without a question, No must leave the targets alone, although it clears them when one is
    // open. The two key functions return false, so the key is not taken.
    answer_pending_confirm(f.state, false, f.now);
    EXPECT_EQ(f.state.confirm_targets.size(), 1u);
    EXPECT_EQ(status_message(f.state), "");
    EXPECT_FALSE(confirm_take_yes(f.state, f.now));
    EXPECT_FALSE(confirm_take_escape(f.state, f.now));
}

TEST(ConfirmAnswer, EscapeKeepsTheTicksAndTargets) {
    WorkspaceFixture f;
    f.state.pending_confirm = question("recycle_ask");
    f.state.confirm_targets = {"/a"};
    f.state.confirm_dont_ask = true;
    f.state.purge_acknowledged = true;
    // Unlike No, Escape only closes the question: the targets and both ticks stay as they were.
    EXPECT_TRUE(confirm_take_escape(f.state, f.now));
    EXPECT_FALSE(f.state.pending_confirm);
    EXPECT_EQ(f.state.confirm_targets.size(), 1u);
    EXPECT_TRUE(f.state.confirm_dont_ask);
    EXPECT_TRUE(f.state.purge_acknowledged);
    EXPECT_EQ(status_message(f.state), "confirmation cancelled");
}

TEST(ConfirmAnswer, PermanentDeleteTakesYesOnlyWithTheTick) {
    WorkspaceFixture f;
    f.state.pending_confirm = question("permanent_delete");
    // The gate looks at the kind: permanent_delete needs purge_acknowledged, while trash_empty
    // passes with the tick off.
    EXPECT_FALSE(confirm_yes_enabled(f.state));
    EXPECT_TRUE(confirm_take_yes(f.state, f.now));  // the key is taken, the dialog stays
    EXPECT_TRUE(f.state.pending_confirm);
    f.state.purge_acknowledged = true;
    EXPECT_TRUE(confirm_yes_enabled(f.state));
    f.state.purge_acknowledged = false;
    EXPECT_FALSE(confirm_yes_enabled(f.state));
    f.state.pending_confirm = question("trash_empty");
    EXPECT_TRUE(confirm_yes_enabled(f.state));
}

TEST(ConfirmAnswer, RowsMatchWholeKindsAndPrefixes) {
    for (const ConfirmRow& row : confirm_rows()) {
        EXPECT_FALSE(row.kind.empty());
        EXPECT_NE(row.yes, nullptr);
    }
    WorkspaceFixture f;
    f.open_tabs(2);
    f.state.pending_confirm = question("close_tab_busy");  // no colon: not the prefix row
    answer_pending_confirm(f.state, true, f.now);
    EXPECT_EQ(status_message(f.state), "unknown confirmation: close_tab_busy");
    // The unchanged count shows that the prefix row's close did not run.
    EXPECT_EQ(f.shell().tabs.size(), 2u);
}

TEST(ConfirmAnswer, HandlerRowsAnswerThroughTheGate) {
    WorkspaceFixture f;
    f.state.pending_confirm = question("permanent_delete");
    const StateHandlerRows rows = confirm_handler_rows();
    ASSERT_EQ(rows.size(), 2u);
    for (const StateHandlerRow& row : rows) {
        // The tick is off, so this Yes must leave the question open; a row that went round the
        // gate would close it. Rows are picked by action, so their order doesn't matter.
        if (row.action == Action::ConfirmDangerYes) row.run(f.state);
    }
    EXPECT_TRUE(f.state.pending_confirm);
    for (const StateHandlerRow& row : rows) {
        if (row.action == Action::ConfirmDangerNo) row.run(f.state);
    }
    EXPECT_FALSE(f.state.pending_confirm);
    EXPECT_EQ(status_message(f.state), "cancelled");
}

}  // namespace
}  // namespace tovimar
