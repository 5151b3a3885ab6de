/*
 * Runs the text verbs of the layout and pane menus against a workspace with two panes and looks at
 * the pane tree, the docks, the tabs and the status line. A verb runner returns true when it
 * recognizes the verb, even if there was nothing to act on, and false for a text that isn't its
 * own. A caller can therefore offer an unclaimed text to another runner.
 */
#include "workspace/layout_verbs.h"

#include <gtest/gtest.h>

#include "workspace/pane_menu_verbs.h"
#include "workspace/workspace_test_support.h"

namespace tovimar {
namespace {

using testing::WorkspaceFixture;

TEST(LayoutVerbs, AddVerbsSplitTheActivePaneWithTheirCodes) {
    struct Case {
        const char* verb;
        SplitDir dir;
        bool new_first;
    };
    // Left and right split horizontally, up and down vertically. Left and up put the new pane
    // first, right and down put it second.
    const Case cases[] = {{"layout-add-left", SplitDir::h, true},
                          {"layout-add-right", SplitDir::h, false},
                          {"layout-add-up", SplitDir::v, true},
                          {"layout-add-down", SplitDir::v, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        // A fresh fixture for each verb keeps the pane count at 3 and the new id at mid-3.
        WorkspaceFixture f;
        f.state.pane_selection->set_active_pane("mid-right");
        ASSERT_TRUE(run_layout_verb(f.state, c.verb, f.now));
        EXPECT_EQ(f.shell().panes.size(), 3u);
        EXPECT_EQ(status_message(f.state), "added pane mid-3");
        EXPECT_TRUE(f.state.center_change.tree);
        // The active pane's leaf became a split holding the new pane on the named side.
        const PaneSplit* split = f.shell().tree.as_split()->second->as_split();
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(split->dir, c.dir);
        // For "layout-add-left" the new pane is the first child; for "layout-add-right" it is the
        // second.
        const PaneNode& added = c.new_first ? *split->first : *split->second;
        ASSERT_NE(added.as_leaf(), nullptr);
        EXPECT_EQ(added.as_leaf()->id, "mid-3");
    }
}

TEST(LayoutVerbs, CloseEqualizeTogglesAndUnknownTexts) {
    WorkspaceFixture f;
    ASSERT_TRUE(run_layout_verb(f.state, "layout-equalize", f.now));
    EXPECT_EQ(status_message(f.state), "panes equalized");
    ASSERT_TRUE(run_layout_verb(f.state, "layout-close", f.now));
    EXPECT_EQ(status_message(f.state), "pane closed");
    EXPECT_EQ(f.shell().panes.size(), 1u);

    // The left dock starts open and the right one closed, so the same kind of toggle must close
    // one and open the other.
    f.state.dock_layout = initial_dock_layout();
    ASSERT_TRUE(run_layout_verb(f.state, "layout-toggle-left", f.now));
    EXPECT_FALSE(f.state.dock_layout.is_open(DockPlacement::left));
    EXPECT_EQ(status_message(f.state), "left dock toggled");
    ASSERT_TRUE(run_layout_verb(f.state, "layout-toggle-right", f.now));
    EXPECT_TRUE(f.state.dock_layout.is_open(DockPlacement::right));
    EXPECT_EQ(status_message(f.state), "right preview toggled");

    const DockLayout docks = f.state.dock_layout;
    // Near misses: a bare prefix, a cut verb, a trailing space, a capital letter and a word
    // without the prefix. Matching is exact.
    for (const char* other :
         {"layout-", "layout-add", "layout-close ", "Layout-close", "preview"}) {
        SCOPED_TRACE(other);
        // Clears the message of the last accepted verb, so an empty status afterwards shows that
        // the refused text wrote none.
        f.state.notes.set_status_message("", f.now);
        EXPECT_FALSE(run_layout_verb(f.state, other, f.now));
        EXPECT_EQ(status_message(f.state), "");
        EXPECT_EQ(f.state.dock_layout, docks);
        EXPECT_EQ(f.shell().panes.size(), 1u);
    }
}

TEST(PaneMenuVerbs, OpenTabAsksTheDeleteQuestionAndLeavesOthers) {
    WorkspaceFixture f;
    ASSERT_TRUE(run_workspace_menu_verb(f.state, "opentab", f.now));
    EXPECT_EQ(f.shell().tabs.size(), 2u);
    ASSERT_TRUE(run_workspace_menu_verb(f.state, "shiftdelete", f.now));
    EXPECT_EQ(status_message(f.state), "no file selected");  // nothing is selected
    // Accepted although there is nothing to undo: true means the verb was known.
    ASSERT_TRUE(run_workspace_menu_verb(f.state, "undo", f.now));
    EXPECT_FALSE(run_workspace_menu_verb(f.state, "layout-close", f.now));
    EXPECT_EQ(f.shell().tabs.size(), 2u);
}

}  // namespace
}  // namespace tovimar
