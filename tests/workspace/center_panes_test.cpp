/*
 * Checks how the center shell edits its tree of panes: splitting, closing, equalizing and dragging
 * a divider. The tree, the pane map and the active pane must change together, so the table test
 * compares the tree and active id and looks up each leaf in the map. Cases start from a fixture
 * with mid-left and mid-right side by side, or rearrange it first, which is why the first new pane
 * is mid-3.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "center_test_support.h"
#include "pane_trees.h"
#include "workspace/center_shell.h"

namespace tovimar {
namespace {

using testing::CenterFixture;
using testing::h;
using testing::leaf;
using testing::v;

// The live tree is `tree`, with a pane for each of its leaves, and `active` is the active pane.
void arrange(CenterShell& shell, PaneNode tree, const char* active) {
    PaneMap kept;
    // The ids are read before the tree is moved away below. Panes that already exist are kept with
    // their state, missing ones are made at "/", and panes outside the tree are dropped.
    for (const std::string& id : collect_pane_leaf_ids(tree)) {
        kept[id] = shell.panes.contains(id)
                       ? shell.panes[id]
                       : testing::located_pane_factory(shell.pane_model)(id, "/", nullptr);
    }
    shell.panes = kept;
    shell.tree = std::move(tree);
    shell.pane_model->set_active_pane(active);
}

// The steps run on a fresh fixture for each case; the other fields describe the shell afterwards.
struct TreeCase {
    const char* name;
    std::function<void(CenterShell&)> steps;
    PaneNode tree;
    const char* status;  // of the last step
    const char* active;
};

TEST(CenterShellPanes, AddCloseAndEqualize) {
    // Declared outside the cases because the lambdas write to it by reference; it holds the status
    // of the latest edit.
    std::string last_status;
    auto add = [&](CenterShell& shell, PaneSplitCode code) {
        last_status = shell.split_active_pane(code).status;
    };
    auto close = [&](CenterShell& shell) { last_status = shell.remove_active_pane().status; };
    // A ratio is the first child's share. Three panes in a row get 1/3, then half of the remaining
    // 2/3, so each has a third. Splitting above makes a column and leaves the surrounding row at
    // 0.3.
    const TreeCase cases[] = {
        {"code 1 on a lone pane",
         [&](CenterShell& s) {
             arrange(s, leaf("mid-left"), "mid-left");
             add(s, PaneSplitCode::new_right);
         },
         h(0.5f, leaf("mid-left"), leaf("mid-3")), "added pane mid-3", "mid-3"},
        {"code 1 twice",
         [&](CenterShell& s) {
             arrange(s, leaf("mid-left"), "mid-left");
             add(s, PaneSplitCode::new_right);
             add(s, PaneSplitCode::new_right);
         },
         h(1.0f / 3.0f, leaf("mid-left"), h(0.5f, leaf("mid-3"), leaf("mid-4"))),
         "added pane mid-4", "mid-4"},
        {"code 2 equalises only rows",
         [&](CenterShell& s) {
             arrange(s, h(0.3f, leaf("mid-left"), leaf("mid-right")), "mid-right");
             add(s, PaneSplitCode::new_above);
         },
         h(0.3f, leaf("mid-left"), v(0.5f, leaf("mid-3"), leaf("mid-right"))), "added pane mid-3",
         "mid-3"},
        {"code 0 puts the new pane first", [&](CenterShell& s) { add(s, PaneSplitCode::new_left); },
         h(2.0f / 3.0f, h(0.5f, leaf("mid-3"), leaf("mid-left")), leaf("mid-right")),
         "added pane mid-3", "mid-3"},
        {"active pane missing from the tree",
         [&](CenterShell& s) {
             // No leaf has this id, so the new pane is set beside the whole tree and not beside
             // one pane.
             s.pane_model->set_active_pane("mid-9");
             add(s, PaneSplitCode::new_below);
         },
         h(0.5f, h(0.5f, leaf("mid-left"), leaf("mid-right")), leaf("mid-3")), "added pane mid-3",
         "mid-3"},
        {"closing a first child",
         [&](CenterShell& s) {
             // Closing mid-left removes the 0.7 split and its sibling takes its place. The
             // remaining splits go from 0.2 to 0.5, and the first leaf left becomes active.
             arrange(s,
                     h(0.7f, leaf("mid-left"),
                       h(0.2f, leaf("mid-right"), v(0.2f, leaf("mid-3"), leaf("mid-4")))),
                     "mid-left");
             close(s);
         },
         h(0.5f, leaf("mid-right"), v(0.5f, leaf("mid-3"), leaf("mid-4"))), "pane closed",
         "mid-right"},
        {"single pane",
         [&](CenterShell& s) {
             arrange(s, leaf("mid-left"), "mid-left");
             close(s);
         },
         leaf("mid-left"), "keep at least one pane", "mid-left"},
        {"active pane not in the tree",
         [&](CenterShell& s) {
             // Here the missing id is an error: nothing is closed and the active id stays as it
             // was.
             s.pane_model->set_active_pane("mid-9");
             close(s);
         },
         h(0.5f, leaf("mid-left"), leaf("mid-right")), "cannot close the pane", "mid-9"},
        {"equalize",
         [&](CenterShell& s) {
             // A column counts as one share of its row, so the row becomes 0.5 even though three
             // panes are in it.
             arrange(s, h(0.8f, leaf("mid-left"), v(0.8f, leaf("mid-right"), leaf("mid-3"))),
                     "mid-left");
             last_status = s.equalize_panes().status;
         },
         h(0.5f, leaf("mid-left"), v(0.5f, leaf("mid-right"), leaf("mid-3"))), "panes equalized",
         "mid-left"},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CenterFixture f;
        c.steps(f.shell);
        EXPECT_EQ(f.shell.tree, c.tree);
        EXPECT_EQ(last_status, c.status);
        EXPECT_EQ(f.model->active_pane_id, c.active);
        for (const std::string& id : collect_pane_leaf_ids(f.shell.tree)) {
            EXPECT_TRUE(f.shell.panes.contains(id)) << id;
        }
    }
}

TEST(CenterShellPanes, SixPanesAtMostAndNumbersAreNeverReused) {
    CenterFixture f;
    f.model->set_active_pane("mid-right");
    f.shell.panes["mid-right"]->location.current_location = "/srv/";
    // Two panes plus four splits reach the limit of six. Each new pane becomes active and hands
    // its location on, so "/srv/" passes from mid-right down to mid-6.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(f.shell.split_active_pane(PaneSplitCode::new_below).new_pane_id);
    }
    EXPECT_EQ(f.shell.panes["mid-6"]->location.current_location, "/srv/");
    const PaneNode full = f.shell.tree;
    const PaneEdit refused = f.shell.split_active_pane(PaneSplitCode::new_right);
    EXPECT_EQ(refused.status, "at most 6 panes");
    // A refused split reports no change, and the tree must be equal to the one before.
    EXPECT_FALSE(refused.change.any());
    EXPECT_EQ(f.shell.tree, full);

    f.model->set_active_pane("mid-4");
    EXPECT_EQ(f.shell.remove_active_pane().status, "pane closed");
    // Number 4 is free again, but the next pane is still mid-7, so an old id cannot come to mean a
    // different pane.
    EXPECT_EQ(f.shell.split_active_pane(PaneSplitCode::new_right).new_pane_id, "mid-7");
    EXPECT_EQ(f.shell.pane_entities_in_tree_order().size(), 6u);
}

TEST(CenterShellPanes, SlotsFollowTheFirstTwoLeaves) {
    CenterFixture f;
    EXPECT_EQ(f.shell.left_slot, f.shell.panes["mid-left"]);
    EXPECT_EQ(f.shell.right_slot, f.shell.panes["mid-right"]);
    f.model->set_active_pane("mid-left");
    f.shell.remove_active_pane();
    EXPECT_EQ(f.shell.left_slot, f.shell.panes["mid-right"]);
    // With a single leaf left both slots point to the same pane and neither is empty.
    EXPECT_EQ(f.shell.right_slot, f.shell.left_slot);
}

TEST(CenterShellPanes, HandleDragStaysWithinBoundsAndDoubleClickHalves) {
    CenterFixture f;
    // The drag starts at 100 with ratio 0.5. Moving to 300 in a width of 1000 adds 200 / 1000 =
    // 0.2, which gives 0.7.
    f.shell.begin_split_drag("0", 100.0f, SplitDir::h, 0.5f);
    EXPECT_TRUE(f.shell.drag_split_to(300.0f, 1000.0f, true).tree);
    EXPECT_FLOAT_EQ(f.shell.tree.as_split()->ratio, 0.7f);
    // Far moves in either direction stop at 0.85 and 0.15, so neither side can shrink to nothing.
    f.shell.drag_split_to(5000.0f, 1000.0f, true);
    EXPECT_FLOAT_EQ(f.shell.tree.as_split()->ratio, 0.85f);
    f.shell.drag_split_to(-5000.0f, 1000.0f, true);
    EXPECT_FLOAT_EQ(f.shell.tree.as_split()->ratio, 0.15f);
    // False as the last argument means the button is up: the drag ends and a save is requested.
    // Ending it a second time changes nothing.
    const CenterChange released = f.shell.drag_split_to(0.0f, 1000.0f, false);
    EXPECT_TRUE(released.workspace_save);
    EXPECT_FALSE(f.shell.split_drag);
    EXPECT_FALSE(f.shell.end_split_drag().any());

    // The reset comes while a drag is open and has to drop it as well as set the ratio to half.
    f.shell.begin_split_drag("0", 100.0f, SplitDir::h, 0.15f);
    EXPECT_TRUE(f.shell.reset_split("0").workspace_save);
    EXPECT_FALSE(f.shell.split_drag);
    EXPECT_FLOAT_EQ(f.shell.tree.as_split()->ratio, 0.5f);
}

}  // namespace
}  // namespace tovimar
