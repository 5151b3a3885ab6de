/*
 * Checks that copy construction and assignment of a PaneNode give an independent tree.
 */
#include "workspace/pane_node.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(PaneNodeTree, CopyingCopiesTheWholeSubtree) {
    const PaneNode original = PaneNode::split(
        SplitDir::h, 0.5f, PaneNode::leaf("mid-left"),
        PaneNode::split(SplitDir::v, 0.25f, PaneNode::leaf("mid-3"), PaneNode::leaf("mid-right")));
    PaneNode copy = original;
    EXPECT_EQ(copy, original);
    // One change is a level down and one is in a direct child; children shared between the trees
    // would show either in the original.
    copy.as_split()->second->as_split()->ratio = 0.75f;
    copy.as_split()->first->as_leaf()->id = "mid-4";
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.as_split()->second->as_split()->ratio, 0.25f);
    EXPECT_EQ(original.as_split()->first->as_leaf()->id, "mid-left");

    copy = original;
    EXPECT_EQ(copy, original);
}

}  // namespace
}  // namespace tovimar
