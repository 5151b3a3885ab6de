/*
 * These tests drive the disk usage panel through its public functions and read the outcome from
 * the state kept in a PreviewPanel. Each test builds a Fixture with a small folder tree on disk,
 * starts a listing or a scan, and where jobs run on workers calls settle() before looking at their
 * results. The apply_* functions are also called directly, with results made by hand, to reach
 * late or foreign ones without depending on timing. What ties the cases together is the scan
 * generation, which decides whether a result still belongs to the panel.
 */
#include "preview/disk_usage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "preview/size_tree.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// Polls until no job is left (bounded so a hang fails instead of blocking).
void settle(PreviewPanel& panel) {
    // At 5 ms a round the loop gives up after roughly ten seconds.
    for (int i = 0; i < 2000 && disk_usage_jobs_running(panel); ++i) {
        poll_disk_usage_jobs(panel);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the jobs
    // unfinished.
    ASSERT_FALSE(disk_usage_jobs_running(panel));
}

struct Fixture {
    TempDir dir;
    PreviewPanel panel;
    Fixture() {
        // a.txt takes two disk blocks where b.txt takes one, so it sorts first.
        dir.write("docs/a.txt", std::string(5000, 'a'));
        // Together with the 5000 bytes of a.txt this makes 5050 bytes below docs, the figure that
        // the row click test expects.
        dir.write("docs/sub/b.txt", std::string(50, 'b'));
        dir.write("top.bin", "xyz");
        // The doubled slash checks that the root is normalised: the tree's path has to end in
        // exactly one.
        disk_usage_state(panel).scan_root = dir.path() + "//";
    }
    DiskUsageState& state() { return disk_usage_state(panel); }
};

TEST(DiskUsagePanel, ModeSwitchOpensTheRootShallowOnceAndTwice) {
    Fixture f;
    EXPECT_TRUE(set_preview_mode(f.panel, PreviewMode::DiskUsage));
    ASSERT_TRUE(f.state().scan_tree);
    EXPECT_EQ(f.state().scan_tree->path, f.dir.path() + "/");
    EXPECT_TRUE(f.state().scan_tree->children.empty());  // listed on a worker
    settle(f.panel);
    const DiskScanNode& tree = *f.state().scan_tree;
    ASSERT_EQ(tree.children.size(), 2u);
    EXPECT_EQ(tree.children[0].name, "docs");
    // The first listing goes one level deep, so docs appears without a size although it holds
    // files.
    EXPECT_EQ(tree.children[0].size, 0u);
    EXPECT_FALSE(f.state().scan_loaded);
    // The same root again, even written differently, changes nothing.
    f.state().scan_root = f.dir.path();
    // The root now has no slash at the end but names the folder already listed, so no job may
    // start and the children must survive.
    start_disk_usage_scan(f.panel);
    EXPECT_FALSE(disk_usage_jobs_running(f.panel));
    EXPECT_EQ(f.state().scan_tree->children.size(), 2u);
}

TEST(DiskUsagePanel, StartTwiceCancelsAndLateResultsAreIgnored) {
    Fixture f;
    start_disk_usage_scan(f.panel);
    settle(f.panel);
    press_disk_scan_start(f.panel);
    EXPECT_TRUE(f.state().scan_running);
    // Taken before the cancel, so it is the number a worker of the cancelled scan would still
    // carry.
    const uint64_t generation = f.state().scan_generation;
    press_disk_scan_start(f.panel);
    EXPECT_FALSE(f.state().scan_running);
    EXPECT_EQ(f.state().scan_status, "cancelled");
    EXPECT_FALSE(f.state().scan_task);
    // The cancel has to raise the counter; this is what makes the results applied below stale.
    EXPECT_GT(f.state().scan_generation, generation);

    DiskScanResult late;
    // A well-formed tree, so the old generation is the reason for dropping it and not its content.
    late.tree = DiskScanTree{{"x", {}, 5, true}, "/x/"};
    apply_scan_tree(f.panel, generation, late);
    apply_scan_progress(f.panel, generation, "late");
    apply_scan_finished(f.panel, generation);
    EXPECT_EQ(f.state().scan_status, "cancelled");
    EXPECT_NE(f.state().scan_tree->path, "/x/");
}

TEST(DiskUsagePanel, FinishedStatusShowsTheDuration) {
    // 2345 ms is shown in seconds with one decimal, 2.3, while 80 ms stays in milliseconds.
    for (const auto& [ms, status] : {std::pair<uint64_t, std::string>{2345, "done · 2.3 s"},
                                     {80, "done · 80 ms"}}) {
        Fixture f;
        DiskUsageState& s = f.state();
        // Set by hand in place of a started scan, so that the duration can be chosen and no worker
        // has to run.
        s.scan_running = true;
        DiskScanResult result;
        result.tree = DiskScanTree{{"r", {}, 1, true}, f.dir.path() + "/"};
        result.elapsed_ms = ms;
        apply_scan_tree(f.panel, s.scan_generation, result);
        apply_scan_finished(f.panel, s.scan_generation);
        EXPECT_FALSE(s.scan_running);
        EXPECT_EQ(s.scan_status, status);
    }
}

TEST(DiskUsagePanel, ScanOfAFolderBelowADriveKeepsItsFailure) {
    Fixture f;
    start_disk_usage_scan(f.panel);
    // Pressed without settling first, so the shallow listing may still be under way when the scan
    // starts, and its children must be there in the end all the same.
    press_disk_scan_start(f.panel);
    settle(f.panel);
    EXPECT_FALSE(f.state().scan_running);
    EXPECT_EQ(f.state().scan_status, "unrecognized drive letter: " + f.dir.path() + "/");
    ASSERT_TRUE(f.state().scan_tree);
    EXPECT_EQ(f.state().scan_tree->children.size(), 2u);  // the shallow listing stays
}

TEST(DiskUsagePanel, RowClickListsAndSizesOnceSecondClickCollapses) {
    Fixture f;
    start_disk_usage_scan(f.panel);
    settle(f.panel);
    const std::string docs = f.dir.path() + "/docs";
    toggle_disk_scan_row(f.panel, docs);
    EXPECT_EQ(f.state().scan_view.count(docs), 1u);
    EXPECT_EQ(f.state().node_jobs.size(), 2u);  // its listing and its size walk
    settle(f.panel);
    const DiskScanNode* node = find_scan_node_by_path(*f.state().scan_tree, docs);
    ASSERT_NE(node, nullptr);
    // The size walk goes below the listed level: 5000 bytes of a.txt plus 50 of sub/b.txt.
    EXPECT_EQ(node->apparent, 5050u);
    ASSERT_EQ(node->children.size(), 2u);
    EXPECT_EQ(node->children[0].name, "a.txt");
    // The size found for docs is carried up to the root, and the three bytes of top.bin are not
    // part of this figure.
    EXPECT_EQ(f.state().scan_tree->apparent, 5050u);

    toggle_disk_scan_row(f.panel, docs);
    EXPECT_EQ(f.state().scan_view.count(docs), 0u);
    EXPECT_FALSE(disk_usage_jobs_running(f.panel));
    toggle_disk_scan_row(f.panel, docs);  // listed already: only expanded
    EXPECT_FALSE(disk_usage_jobs_running(f.panel));
}

TEST(DiskUsagePanel, ExpandedFolderReplacesAListedNodeButNotAStrangerOne) {
    Fixture f;
    start_disk_usage_scan(f.panel);
    settle(f.panel);
    DiskUsageState& s = f.state();
    const std::string docs = f.dir.path() + "/docs";
    // Builds docs with a single child of the same size, so the child's name and the total both
    // tell which result was applied last.
    const auto expanded = [&](std::string child, uint64_t size) {
        return DiskScanTree{{"docs", {{std::move(child), {}, size, false}}, size, true}, docs};
    };
    apply_expanded_folder(f.panel, s.scan_generation, expanded("z", 9));
    apply_expanded_folder(f.panel, s.scan_generation, expanded("y", 4));
    EXPECT_EQ(find_scan_node_by_path(*s.scan_tree, docs)->children[0].name, "y");
    // The second result takes the place of the first in the root's sum as well: 4, not 9 + 4 = 13.
    EXPECT_EQ(s.scan_tree->size, 4u);
    const DiskScanTree before = *s.scan_tree;
    // The generation is current here, so the path, which is not in the tree, is what keeps this
    // result out.
    apply_expanded_folder(f.panel, s.scan_generation, DiskScanTree{{"n", {}, 7, true}, "/elsewhere"});
    EXPECT_EQ(*s.scan_tree, before);
}

}  // namespace
}  // namespace tovimar
