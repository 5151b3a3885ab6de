/*
 * Checks the tree view of a pane: which rows it shows, how folding, filtering and leaving change
 * them, and how the current folder follows the cursor. Most tests build real folders through
 * TreeRig, open one of them as a tree, act on the pane and compare the rows as text. The last two
 * take over the listing job, one to delay the answers and one to fill the children cache by hand.
 * Rows are derived from the expanded set and that cache, so a changed cache shows only after a
 * rebuild.
 */
#include "pane/file_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "navigation_harness.h"
#include "pane/pane_cursor.h"
#include "pane/pane_navigation.h"
#include "pane/pane_rows.h"
#include "pane/pane_select_ops.h"
#include "pane/pane_typing_modes.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::NavigationHarness;
using testing::TempDir;

// root/t/a/b/c, root/t/a/f.txt, root/t/other/x.txt, root/top.txt, root/.hidden
struct TreeRig {
    TempDir dir;
    NavigationHarness h;
    TreeRig() {
        std::filesystem::create_directories(dir / "t/a/b/c");
        std::filesystem::create_directories(dir / "t/other");
        dir.write("t/a/f.txt", "12345");
        dir.write("t/other/x.txt", "x");
        dir.write("t/.hidden", "x");
        dir.write("top.txt", "x");
        h.pane.hooks.clear_tree_state = clear_tree_state;
    }
    std::string p(const std::string& relative) const { return dir / relative; }
    MidColumnPanel& pane() { return h.pane; }
    // Opens the folder, the tree rooted at the temp folder as the pane's drive.
    void open_tree(const std::string& relative) {
        navigate_pane(h.pane, p(relative));
        // The root label has to be set before the switch to tree mode, because the rows are built
        // by that switch and start at this root.
        h.pane.location.root_label = dir.path();
        set_pane_view_mode(h.pane, PaneViewMode::file_tree);
    }
    // "name@depth" for each tree row.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const PaneTreeRow& row : h.pane.tree.rows) {
            out.push_back(row.entry.name + "@" + std::to_string(row.depth));
        }
        return out;
    }
};

TEST(FileTree, OpeningDeepOpensTheChainAndTheFolderBecomesTheCursor) {
    TreeRig rig;
    rig.open_tree("t/a/b/c");
    // Inside a folder the subfolders come before the files, and an open folder is followed at once
    // by its whole subtree. That is why other comes after everything in a.
    EXPECT_EQ(rig.rows(), (std::vector<std::string>{"t@0", "a@1", "b@2", "c@3", "f.txt@2",
                                                    "other@1", ".hidden@1", "top.txt@0"}));
    ASSERT_TRUE(rig.pane().select.cursor);
    EXPECT_EQ(*rig.pane().select.cursor, (PaneItemRef{rig.p("t/a/b/c"), true}));
    // Counted from zero, c is row 3 after t, a and b, so the scroll goes to the opened folder.
    EXPECT_EQ(rig.pane().listing.scroll_request->index, 3u);
    EXPECT_TRUE(rig.pane().tree.loading.empty());
}

TEST(FileTree, CollapseThenExpandKeepsDescendantsOpen) {
    TreeRig rig;
    rig.open_tree("t/a/b/c");
    // The call toggles: it folds a here and opens it again below. Folder b stays marked as
    // expanded while hidden, so all 8 rows return; had it been closed, c would be absent and 7
    // would remain.
    expand_tree_node(rig.pane(), rig.p("t/a"));
    EXPECT_EQ(rig.rows(), (std::vector<std::string>{"t@0", "a@1", "other@1", ".hidden@1",
                                                    "top.txt@0"}));
    expand_tree_node(rig.pane(), rig.p("t/a"));
    EXPECT_EQ(rig.rows().size(), 8u);
}

TEST(FileTree, TheFilterNarrowsOnlyTheTopLevelAtTheRoot) {
    TreeRig rig;
    rig.open_tree("");
    open_filter_bar(rig.pane());
    // Neither a nor .hidden contains a "t", so both would vanish if the filter reached below the
    // top level.
    type_into_filter(rig.pane(), "t");
    rebuild_pane_rows(rig.pane());
    expand_tree_node(rig.pane(), rig.p("t"));
    // "top.txt" and "t" pass the filter; t's children are all shown.
    EXPECT_EQ(rig.rows(), (std::vector<std::string>{"t@0", "a@1", "other@1", ".hidden@1",
                                                    "top.txt@0"}));
}

TEST(FileTree, LeavingClimbsToTheParentRowThenFoldsIt) {
    TreeRig rig;
    rig.open_tree("t/a/b/c");
    select_single_entry(rig.pane(), {rig.p("t/a/f.txt"), false});
    // On a file, leaving moves the cursor to the parent folder. On an open folder, as in the
    // second call, it folds that folder.
    tree_leave(rig.pane());
    EXPECT_EQ(*rig.pane().select.cursor, (PaneItemRef{rig.p("t/a"), true}));
    tree_leave(rig.pane());
    EXPECT_FALSE(rig.pane().tree.expanded.count(rig.p("t/a")));
    EXPECT_EQ(rig.rows(), (std::vector<std::string>{"t@0", "a@1", "other@1", ".hidden@1",
                                                    "top.txt@0"}));
    // Enter on the closed folder opens it, again steps onto its first child.
    activate_item(rig.pane(), {rig.p("t/a"), true});
    EXPECT_TRUE(rig.pane().tree.expanded.count(rig.p("t/a")));
    activate_item(rig.pane(), {rig.p("t/a"), true});
    EXPECT_EQ(*rig.pane().select.cursor, (PaneItemRef{rig.p("t/a/b"), true}));
}

TEST(FileTree, TheFolderFollowsTheCursorWithoutHistory) {
    TreeRig rig;
    rig.open_tree("t/a/b/c");
    const auto history = rig.pane().location.back_history;
    // Any nonzero value would do: the check below has to see it go back to 0.
    rig.pane().work.folder_fingerprint = 7;
    expand_tree_node(rig.pane(), rig.p("t/other"));
    // Cleared by hand, so that the last check sees only what the selection does.
    rig.pane().listing.scroll_to_top = false;
    select_single_entry(rig.pane(), {rig.p("t/other/x.txt"), false});
    EXPECT_EQ(rig.pane().location.current_location, rig.p("t/other/"));
    EXPECT_EQ(rig.pane().location.back_history, history);
    EXPECT_EQ(rig.pane().work.folder_fingerprint, 0u);  // not taken for a change of the folder
    // The file x.txt holds one byte, so the selected size is taken from a row deep in the tree.
    EXPECT_EQ(rig.pane().listing.selected_bytes, 1u);
    // The tree did not move to its top for the new folder.
    EXPECT_FALSE(rig.pane().listing.scroll_to_top);
}

TEST(FileTree, AShowHiddenChangeReadsTheChildrenAgain) {
    TreeRig rig;
    rig.open_tree("t/a/b/c");
    rig.pane().view.show_hidden = false;
    // The rebuild alone has to notice the changed setting. Only .hidden goes; the open folders
    // stay open.
    rebuild_pane_rows(rig.pane());
    EXPECT_EQ(rig.rows(), (std::vector<std::string>{"t@0", "a@1", "b@2", "c@3", "f.txt@2",
                                                    "other@1", "top.txt@0"}));
}

TEST(FileTree, LateChildrenAreDroppedAfterAClear) {
    TreeRig rig;
    std::vector<LocalListingRequest> asked;
    // Records the requests without running them, so the test decides when an answer arrives.
    rig.pane().jobs.list_local = [&](LocalListingRequest r) { asked.push_back(r); };
    rig.open_tree("t/a");
    std::vector<LocalListingRequest> tree_reads;
    for (const auto& r : asked) {
        if (r.tree_children) tree_reads.push_back(r);
    }
    ASSERT_FALSE(tree_reads.empty());
    EXPECT_TRUE(rig.pane().tree.rows.empty());  // nothing read yet, nothing waits on the UI
    clear_tree_state(rig.pane());
    // The read runs only now, after the clear. Applying it must return false and leave the cache
    // empty, or the children of a dropped tree would come back.
    EXPECT_FALSE(apply_local_listing(rig.pane(), run_local_listing(tree_reads[0])));
    EXPECT_TRUE(rig.pane().tree.children_cache.empty());
}

// Builds a folder entry from its path alone; nothing has to exist on the disk.
PaneEntry folder(const std::string& path) {
    return make_pane_entry(PathRules::last_component(path), path, 0, true);
}

TEST(FileTree, RowsStopAtTwentyThousandAndFoldersBelowDepthThirtyOneStayClosed) {
    TreeRig rig;
    MidColumnPanel& pane = rig.pane();
    pane.jobs.list_local = nullptr;  // nothing is read: the cache below is all there is
    pane.location.root_label = "/r";
    pane.location.current_location = "/r/deep/";
    pane.view.view_mode = PaneViewMode::file_tree;
    pane.tree.folder_key = "/r/deep";
    std::vector<PaneEntry> many;
    for (int i = 0; i < 25000; ++i) many.push_back(folder("/r/f" + std::to_string(i)));
    pane.tree.children_cache["/r"] = many;
    rebuild_tree_rows(pane);
    EXPECT_EQ(pane.tree.rows.size(), kMaxTreeRows);

    std::string at = "/r";
    pane.tree.children_cache["/r"] = {folder("/r/0")};
    // Builds one chain, /r/0, /r/0/1, /r/0/1/2 and so on, where each folder is expanded and holds
    // only the next. It offers 41 rows, more than the depth limit lets through.
    for (int depth = 0; depth < 40; ++depth) {
        const std::string child = at + "/" + std::to_string(depth);
        pane.tree.expanded.insert(child);
        pane.tree.children_cache[child] = {folder(child + "/" + std::to_string(depth + 1))};
        at = child;
    }
    rebuild_tree_rows(pane);
    // The folder at kMaxTreeDepth still opens but its child does not, so the depths run from 0 to
    // kMaxTreeDepth + 1, which makes kMaxTreeDepth + 2 rows.
    ASSERT_EQ(pane.tree.rows.size(), kMaxTreeDepth + 2);
    EXPECT_EQ(pane.tree.rows.back().depth, kMaxTreeDepth + 1);
}

}  // namespace
}  // namespace tovimar
