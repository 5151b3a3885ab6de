#include "preview/disk_scan_node.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tovimar {
namespace {

TEST(ScanName, InlineAndLongNamesKeepTheirBytes) {
    for (const std::string& text : {std::string(), std::string("a"), std::string(23, 'x'),
                                    std::string(24, 'y'), std::string(200, 'z'),
                                    std::string("nul\0inside", 10)}) {
        const ScanName name(text);
        EXPECT_EQ(name.view(), text);
        ScanName copy = name;
        EXPECT_EQ(copy, text);
        ScanName moved = std::move(copy);
        EXPECT_EQ(moved, text);
        EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from name is empty
        ScanName other(std::string(30, 'o'));
        other = name;
        EXPECT_EQ(other, text);
        other = ScanName("short");
        EXPECT_EQ(other, "short");
    }
}

TEST(ScanChildren, CopiesShareUntilOneChanges) {
    const DiskScanNode leaf{"leaf", {}, 3, false};
    DiskScanNode tree{"root", {DiskScanNode{"sub", {leaf}, 3, true}, leaf}, 6, true};
    const DiskScanNode copy = tree;
    EXPECT_EQ(&copy.children[0], &std::as_const(tree).children[0]);  // shared, not copied

    tree.children[0].size = 99;  // changing access copies the shared block first
    EXPECT_NE(&copy.children[0], &std::as_const(tree).children[0]);
    EXPECT_EQ(copy.children[0].size, 3u);
    EXPECT_EQ(tree.children[0].size, 99u);
    // The sub-folder's own children are still shared by both.
    EXPECT_EQ(&copy.children[0].children[0], &std::as_const(tree).children[0].children[0]);
    EXPECT_NE(copy, tree);
    tree.children[0].size = 3;
    EXPECT_EQ(copy, tree);  // equal by value

    DiskScanNode alone{"x", {leaf}, 3, true};
    const DiskScanNode* before = &std::as_const(alone).children[0];
    alone.children[0].size = 4;  // held once: changed where it is
    EXPECT_EQ(&std::as_const(alone).children[0], before);
}

}  // namespace
}  // namespace tovimar
