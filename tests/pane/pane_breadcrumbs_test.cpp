/*
 * Checks the crumbs above a pane: how many characters they may take, and which labels and targets
 * they get for local, remote, archive and search sources. One pane is reused and changed step by
 * step, so later checks also show that leftovers of an earlier state have no effect. The last test
 * covers when the row leading up is disabled.
 */
#include "pane/pane_breadcrumbs.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

// Keeps only the texts, for checks where the targets do not matter.
std::vector<std::string> labels(const std::vector<BreadcrumbSegment>& segments) {
    std::vector<std::string> out;
    for (const auto& s : segments) out.push_back(s.label);
    return out;
}

TEST(PaneBreadcrumbs, BudgetFromWindowWidth) {
    EXPECT_EQ(breadcrumb_budget(1000), 30u);     // floor((295 - 64) / 7.5)
    // (96 - 64) / 7.5 rounds down to 4, which is then raised to the minimum of 8.
    EXPECT_EQ(breadcrumb_budget(0), 8u);         // the estimate's floor of 96 gives 4
    EXPECT_EQ(breadcrumb_budget(100000), 311u);  // the estimate stops at 2400
}

TEST(PaneBreadcrumbs, SegmentsBySource) {
    MidColumnPanel pane;
    pane.location.current_location = "/home/u/";
    EXPECT_EQ(labels(pane_breadcrumb_segments(pane)), (std::vector<std::string>{"/", "home", "u"}));

    // In the tree view the crumbs follow the cursor and not current_location: a file leads to its
    // parent folder, a folder to itself.
    pane.view.view_mode = PaneViewMode::file_tree;
    pane.select.cursor = PaneItemRef{"/home/u/docs/a.txt", false};
    auto segments = pane_breadcrumb_segments(pane);
    EXPECT_EQ(labels(segments), (std::vector<std::string>{"/", "home", "u", "docs"}));
    pane.select.cursor = PaneItemRef{"/srv", true};
    EXPECT_EQ(labels(pane_breadcrumb_segments(pane)), (std::vector<std::string>{"/", "srv"}));

    RemoteTarget target;
    target.user = "me";
    target.host = "h";
    target.remote_path = "/srv/www";
    // The tree view and its cursor on /srv are still set, but a remote source takes its crumbs
    // from its own path. The port is spelled out even when it is 22.
    pane.location.source = RemoteFolderSource{target};
    segments = pane_breadcrumb_segments(pane);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0], (BreadcrumbSegment{"sftp://me@h:22", "sftp://me@h:22"}));
    EXPECT_EQ(segments[2], (BreadcrumbSegment{"www", "sftp://me@h:22/srv/www"}));
    // Inside the login folder on another port: every crumb keeps the port and that start.
    target.port = 2222;
    // A path without a leading slash starts at the login folder, which gets a "~" crumb of its
    // own.
    target.remote_path = "docs/a";
    pane.location.source = RemoteFolderSource{target};
    EXPECT_EQ(pane_breadcrumb_segments(pane),
              (std::vector<BreadcrumbSegment>{{"sftp://me@h:2222", "sftp://me@h:2222"},
                                              {"~", "sftp://me@h:2222/~"},
                                              {"docs", "sftp://me@h:2222/~/docs"},
                                              {"a", "sftp://me@h:2222/~/docs/a"}}));

    // The folders above the archive come first. From the archive on, targets use the archive form,
    // with "!" between the archive and the path inside it.
    pane.location.source = ArchiveFolderSource{"/tmp/a.zip", "x/y"};
    segments = pane_breadcrumb_segments(pane);
    EXPECT_EQ(labels(segments), (std::vector<std::string>{"/", "tmp", "a.zip", "x", "y"}));
    EXPECT_EQ(segments[2].opens, "archive:///tmp/a.zip!");
    EXPECT_EQ(segments[4].opens, "archive:///tmp/a.zip!/x/y");

    pane.location.source = SearchResultsSource{"rep", std::nullopt};
    EXPECT_EQ(pane_breadcrumb_segments(pane),
              (std::vector<BreadcrumbSegment>{{"Search: rep", "search://rep"}}));
    // A search has a single crumb, and its folder is added to the label.
    pane.location.source = SearchResultsSource{"rep", "/home"};
    EXPECT_EQ(pane_breadcrumb_segments(pane)[0].label, "Search: rep — in /home");
}

TEST(PaneBreadcrumbs, UpRowDisabledAtRootAndInSearch) {
    MidColumnPanel pane;
    pane.location.current_location = "/";
    EXPECT_TRUE(up_row_disabled(pane));
    pane.location.current_location = "/home/";
    EXPECT_FALSE(up_row_disabled(pane));
    // current_location is still /home/, so the search source alone disables the row.
    pane.location.source = SearchResultsSource{"x", std::nullopt};
    EXPECT_TRUE(up_row_disabled(pane));
}

}  // namespace
}  // namespace tovimar
