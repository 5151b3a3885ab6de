/*
 * Checks the tree of pane splits: counting, evening out, addressing a split by its handle path,
 * removing and replacing leaves, dragging, and judging a layout before it is restored. A split
 * holds a direction, two children and a ratio, which is the first child's share; a leaf holds a
 * pane id. The tests build trees with h, v and leaf, change one, and often compare it whole with a
 * tree built afresh, so that an unwanted change elsewhere shows too.
 */
#include "workspace/split_tree.h"

#include <gtest/gtest.h>

#include "pane_trees.h"

namespace tovimar {
namespace {

using testing::h;
using testing::leaf;
using testing::v;

// h(a, v(b, h(c, d))): the handle paths "0", "0.1" and "0.1.1" name the three splits.
PaneNode three_level_tree() {
    return h(0.5f, leaf("mid-left"),
             v(0.5f, leaf("mid-right"), h(0.5f, leaf("mid-3"), leaf("mid-4"))));
}

TEST(SplitTreeCounts, ColumnsAddAlongAndTakeTheLargerAcross) {
    const PaneNode tree = three_level_tree();
    EXPECT_EQ(count_pane_columns(tree), 3u);  // 1 + max(1, 2)
    EXPECT_EQ(count_pane_rows(tree), 2u);     // max(1, 1 + 1)
    EXPECT_EQ(count_pane_columns(leaf("x")), 1u);
    EXPECT_EQ(collect_pane_leaf_ids(tree),
              (std::vector<std::string>{"mid-left", "mid-right", "mid-3", "mid-4"}));
}

TEST(SplitTreeEqualize, EachAxisTouchesOnlyItsOwnSplits) {
    PaneNode columns = h(0.7f, leaf("a"), v(0.2f, leaf("b"), h(0.7f, leaf("c"), leaf("d"))));
    equalize_column_splits(columns);
    // The outer split has one column on its left and max(1, 2) = 2 on its right, so the first
    // child gets 1/3 and the three columns come out equally wide. The v split between them keeps
    // its 0.2.
    EXPECT_FLOAT_EQ(columns.as_split()->ratio, 1.0f / 3.0f);
    const PaneSplit& inner_v = *columns.as_split()->second->as_split();
    EXPECT_FLOAT_EQ(inner_v.ratio, 0.2f);
    EXPECT_FLOAT_EQ(inner_v.second->as_split()->ratio, 0.5f);

    PaneNode rows = columns;
    equalize_row_splits(rows);
    EXPECT_FLOAT_EQ(rows.as_split()->ratio, 1.0f / 3.0f);
    // Both sides of the v split are one row high, since h(c, d) adds columns but no rows; hence
    // 1/2.
    EXPECT_FLOAT_EQ(rows.as_split()->second->as_split()->ratio, 0.5f);
}

struct PathCase {
    const char* path;
    // The share asked for, before it is clamped.
    float share;
    bool sets;
    const char* changed;  // the handle path of the split that changes, "" for none
};

TEST(SplitTreePaths, SetShareByHandlePath) {
    // The first part of a path is not checked, so "x.1" reaches the same split as "0.1". Each
    // later part must be 0 or 1, and the path must end on a split: "0.2" names no child, and
    // "0.1.1.0.1" tries to go on below a leaf.
    const PathCase cases[] = {
        {"0", 0.3f, true, "0"},     {"x.1", 0.3f, true, "0.1"}, {"0.1.1", 0.3f, true, "0.1.1"},
        {"0.1.0", 0.3f, false, ""},  // ends on a leaf
        {"0.0", 0.3f, false, ""},   {"0.2", 0.3f, false, ""},   {"0.1.1.0.1", 0.3f, false, ""},
        {"0", 0.9f, true, "0"},     {"0", 0.01f, true, "0"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        PaneNode tree = three_level_tree();
        EXPECT_EQ(set_split_ratio_at_path(tree, c.path, c.share), c.sets);
        PaneNode expected = three_level_tree();
        if (c.sets) {
            PaneNode* node = &expected;
            const std::string changed = c.changed;
            // Digits and dots alternate, so the steps stand at the even positions: in "0.1.1" the
            // loop reads positions 2 and 4 and goes to the second child twice. For "0" it does not
            // run and the root is the split.
            for (size_t i = 1; i < changed.size(); i += 2) {
                node = changed[i + 1] == '0' ? node->as_split()->first.get()
                                             : node->as_split()->second.get();
            }
            node->as_split()->ratio = clamp_split_share(c.share);
        }
        // Comparing whole trees also proves that a refused path leaves every ratio as it was.
        EXPECT_EQ(tree, expected);
    }
    PaneNode tree = three_level_tree();
    set_split_ratio_at_path(tree, "0", 0.9f);
    // The loop takes its expected value from clamp_split_share itself; this fixed number pins the
    // upper bound.
    EXPECT_FLOAT_EQ(tree.as_split()->ratio, 0.85f);
    EXPECT_EQ(child_handle_path("0.1", true), "0.1.1");
    EXPECT_EQ(child_handle_path("0", false), "0.0");
}

TEST(SplitTreeLeaves, RemoveAndReplace) {
    PaneNode tree = three_level_tree();
    EXPECT_TRUE(remove_pane_leaf(tree, "mid-right"));  // the first child of the v split
    // The sibling takes the place of the split that lost its leaf, and the outer ratio is kept.
    EXPECT_EQ(tree, h(0.5f, leaf("mid-left"), h(0.5f, leaf("mid-3"), leaf("mid-4"))));
    EXPECT_FALSE(remove_pane_leaf(tree, "mid-9"));

    PaneNode single = leaf("mid-left");
    // A lone leaf has no sibling to take its place, so it cannot be removed; replacing it below is
    // allowed.
    EXPECT_FALSE(remove_pane_leaf(single, "mid-left"));

    // The new subtree may contain the replaced leaf again, which is how a pane is split: mid-5
    // goes in before mid-4.
    EXPECT_TRUE(replace_pane_leaf(tree, "mid-4", v(0.5f, leaf("mid-5"), leaf("mid-4"))));
    EXPECT_EQ(collect_pane_leaf_ids(tree),
              (std::vector<std::string>{"mid-left", "mid-3", "mid-5", "mid-4"}));
    EXPECT_FALSE(replace_pane_leaf(tree, "mid-9", leaf("mid-6")));
    EXPECT_TRUE(replace_pane_leaf(single, "mid-left", leaf("mid-7")));
    EXPECT_EQ(single, leaf("mid-7"));
}

TEST(SplitTreeDrag, SharesFollowThePointerWithinTheBounds) {
    const SplitDrag drag{"0", 400.0f, SplitDir::h, 0.5f};
    struct DragCase {
        float coord;
        float extent;
        float share;
    };
    // The share is the starting share plus the pointer's way divided by the extent: 0.5 + (500 −
    // 400) / 1000 = 0.6. The result is held within 0.15 and 0.85. With extent 0 the divisor is 1,
    // so 0.2 of movement gives 0.7.
    const DragCase cases[] = {
        {500.0f, 1000.0f, 0.6f},   {400.0f, 1000.0f, 0.5f}, {2000.0f, 1000.0f, 0.85f},
        {-900.0f, 1000.0f, 0.15f}, {400.2f, 0.0f, 0.7f},  // the extent is at least 1
    };
    for (const DragCase& c : cases) {
        EXPECT_NEAR(split_drag_share(drag, c.coord, c.extent), c.share, 1e-4f);
    }
}

TEST(SplitTreeRestore, LayoutsThatMayBeRestored) {
    struct RestoreCase {
        const char* name;
        PaneNode layout;
        bool ok;
    };
    // Six nested splits with valid, distinct ids, so that the number of leaves is the one reason
    // to refuse this layout.
    PaneNode seven = leaf("mid-1");
    for (int i = 2; i <= 7; ++i)
        seven = h(0.5f, std::move(seven), leaf(("mid-" + std::to_string(i)).c_str()));
    const RestoreCase cases[] = {
        {"default", default_pane_layout(), true},
        {"one leaf", leaf("mid-12"), true},
        {"seven leaves", seven, false},
        {"repeated id", h(0.5f, leaf("mid-left"), leaf("mid-left")), false},
        {"mid-abc", h(0.5f, leaf("mid-left"), leaf("mid-abc")), false},
        {"mid- alone", leaf("mid-"), false},
        {"other name", leaf("left"), false},
        {"ratio 2.0 kept", h(2.0f, leaf("mid-left"), leaf("mid-3")), true},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_restorable_layout(c.layout), c.ok);
    }
    EXPECT_EQ(numbered_pane_id("mid-7"), 7u);
    // Digits alone are accepted after "mid-", so a sign is refused, and a number too large for the
    // type gives no value instead of wrapping.
    EXPECT_EQ(numbered_pane_id("mid-+7"), std::nullopt);
    EXPECT_EQ(numbered_pane_id("mid-99999999999999999999999"), std::nullopt);
}

}  // namespace
}  // namespace tovimar
