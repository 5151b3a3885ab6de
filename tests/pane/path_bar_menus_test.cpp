/*
 * Pins down the rules behind the path bar: sorting, the view menu, the drive bar, the open
 * dropdown, the folders beside a path piece and the shortening of breadcrumbs. The sort and
 * dropdown tests change a bare pane and read its state back, while the others compare returned
 * values. Sibling lists are read from real temp folders or from a zip written by the test, and
 * small helpers reduce results to plain strings for comparison.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "pane/pane_breadcrumbs.h"
#include "pane/pane_menus.h"
#include "pane/sibling_folders.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::TempDir;

TEST(PathBarMenus, SortByColumnFlipsTheSameModeAndStartsNamesAscending) {
    MidColumnPanel pane;
    pane.view.sort_mode = SortMode::name;
    pane.view.ascending = true;
    struct Step {
        SortMode chosen;
        SortMode mode;
        bool ascending;
    };
    // The steps run on one pane, each starting from the state the last one left. Choosing size
    // twice gives descending, then ascending; modified starts descending again although size had
    // just been ascending; name starts ascending and flips on the second choice.
    for (const Step& step : {Step{SortMode::size, SortMode::size, false},
                             Step{SortMode::size, SortMode::size, true},
                             Step{SortMode::modified, SortMode::modified, false},
                             Step{SortMode::name, SortMode::name, true},
                             Step{SortMode::name, SortMode::name, false}}) {
        sort_by_column(pane, step.chosen);
        EXPECT_EQ(pane.view.sort_mode, step.mode);
        EXPECT_EQ(pane.view.ascending, step.ascending);
    }
}

TEST(PathBarMenus, ViewMenuOffersTheTreeOnlyForLocalFolders) {
    using E = ViewMenuEntry;
    EXPECT_EQ(view_menu_entries(true),
              (std::vector<E>{{"Details", PaneViewMode::details},
                              {"Grid", PaneViewMode::grid},
                              {"File tree", PaneViewMode::file_tree}}));
    EXPECT_EQ(view_menu_entries(false),
              (std::vector<E>{{"Details", PaneViewMode::details}, {"Grid", PaneViewMode::grid}}));
}

// The second number is the free space: 15 free of 100 is 85 % used and does not warn yet, 10 free
// is 90 % and does. A total of 0 must not be divided by, and more free than total gives 0 instead
// of a negative fill.
TEST(PathBarMenus, DriveBarWarnsAboveEightyFivePercentAndIsEmptyWhenUnknown) {
    EXPECT_EQ(drive_fill(std::nullopt), (DriveFill{0.0f, false}));
    EXPECT_EQ(drive_fill(DiskSpace{0, 0}), (DriveFill{0.0f, false}));
    EXPECT_EQ(drive_fill(DiskSpace{100, 50}), (DriveFill{0.5f, false}));
    EXPECT_EQ(drive_fill(DiskSpace{100, 15}).warn, false);  // exactly 85 %
    EXPECT_EQ(drive_fill(DiskSpace{100, 10}), (DriveFill{0.9f, true}));
    EXPECT_EQ(drive_fill(DiskSpace{100, 500}).used, 0.0f);
}

TEST(PathBarMenus, OpenDropdownIsClearedOnlyByItsOwnClose) {
    MidColumnPanel pane;
    set_open_path_menu(pane, true, "path-chevron-p-0");
    set_open_path_menu(pane, true, "path-chevron-p-1");
    // When the user goes from one dropdown to another, the close of the old one can arrive after
    // the open of the new one. A close with another id must therefore leave the stored id alone.
    set_open_path_menu(pane, false, "path-chevron-p-0");
    EXPECT_EQ(pane.input.open_path_menu, "path-chevron-p-1");
    set_open_path_menu(pane, false, "path-chevron-p-1");
    EXPECT_FALSE(pane.input.open_path_menu);
}

std::vector<std::string> names(const std::vector<SiblingFolder>& siblings) {
    std::vector<std::string> out;
    for (const SiblingFolder& s : siblings) out.push_back(s.name);
    return out;
}

TEST(SiblingFolders, FoldersBesideThePieceWithoutLinksInLowerCaseOrder) {
    TempDir dir;
    for (const char* name : {"b", "A", "c", "me"}) std::filesystem::create_directories(dir / name);
    dir.write("file.txt", "x");
    ::symlink((dir / "b").c_str(), (dir / "a-link").c_str());
    const auto siblings = sibling_folders(dir / "me");
    // The piece itself is in the list, while the file and the link are left out, even though the
    // link points to a folder.
    EXPECT_EQ(names(siblings), (std::vector<std::string>{"A", "b", "c", "me"}));
    EXPECT_EQ(siblings[0].location, dir / "A/");

    std::filesystem::create_directories(dir / "me/only");
    // A trailing slash does not go one level deeper: the list is still that of "me", the folder
    // above the piece.
    EXPECT_EQ(names(sibling_folders(dir / "me/only/")), (std::vector<std::string>{"only"}));
    // The root has nothing above it, a missing parent cannot be read, and remote addresses get no
    // list; each gives an empty result, not an error.
    EXPECT_TRUE(sibling_folders("/").empty());
    EXPECT_TRUE(sibling_folders(dir / "gone/x").empty());
    EXPECT_TRUE(sibling_folders("sftp://h:22/x/y").empty());
}

TEST(SiblingFolders, EqualLowerCaseNamesKeepTheFolderOrder) {
    TempDir dir;
    std::filesystem::create_directories(dir / "x");
    std::filesystem::create_directories(dir / "X");
    const auto siblings = names(sibling_folders(dir / "x"));
    // Needs a file system that tells "x" from "X"; elsewhere there is one folder and the test
    // stops here.
    ASSERT_EQ(siblings.size(), 2u);
    // Both orders are possible from the disk; the sort must not reorder them by bytes.
    std::vector<std::string> read_order;
    // Nothing changes between the two reads, so this gives the order the sort received. Both names
    // are equal in lower case, so only a stable sort keeps that order.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        read_order.push_back(e.path().filename().string());
    }
    EXPECT_EQ(siblings, read_order);
}

TEST(SiblingFolders, ArchivePiecesListTheFoldersOfTheFolderAbove) {
    TempDir dir;
    const std::string zip = dir / "a.zip";
    ASSERT_TRUE(testing::write_zip(
        zip, {{"top/x/f.txt", "1"}, {"top/b/g.txt", "2"}, {"top/a.txt", "3"}, {"root.txt", "4"}}));
    const auto inner = sibling_folders(archive_url(zip, "top/x"));
    // The result is sorted, not in zip order, as x was written before b. The files a.txt and
    // root.txt lie on the two listed levels and must not appear.
    EXPECT_EQ(names(inner), (std::vector<std::string>{"b", "x"}));
    EXPECT_EQ(inner[0].location, archive_url(zip, "top/b"));
    EXPECT_EQ(names(sibling_folders(archive_url(zip, "top"))), (std::vector<std::string>{"top"}));
    EXPECT_TRUE(sibling_folders(archive_url(dir / "missing.zip", "top")).empty());
}

std::vector<std::string> labels(const FittedBreadcrumbs& fit) {
    std::vector<std::string> out;
    // Brackets set the separate root apart from a segment with the same label.
    if (fit.root) out.push_back("[" + fit.root->label + "]");
    for (const auto& s : fit.segments) out.push_back(s.label);
    return out;
}

std::vector<BreadcrumbSegment> pieces(std::initializer_list<const char*> names) {
    std::vector<BreadcrumbSegment> out;
    // The path is only a filler, since the fit tests compare labels.
    for (const char* n : names) out.push_back({n, std::string("/") + n});
    return out;
}

TEST(PathBarFit, RootStaysLeadingFoldersGoAndTheLastLabelIsCut) {
    EXPECT_EQ(breadcrumb_budget(1000), 30u);
    EXPECT_EQ(breadcrumb_budget(500), 8u);
    struct Case {
        std::vector<BreadcrumbSegment> in;
        size_t budget;
        std::vector<std::string> shown;
        bool dropped;
    };
    // The label lengths alone do not decide: the five labels of the second case have 21 characters
    // for a budget of 30, and "home" still goes. Where the last label is cut, it gets the budget
    // minus 3 with the ellipsis included: 5 characters of 8, 27 of 30, 9 of 12. The Japanese case
    // shows that characters are counted, not bytes.
    const std::vector<Case> cases{
        {pieces({"/", "home", "user", "docs"}), 30, {"[/]", "home", "user", "docs"}, false},
        {pieces({"/", "home", "user", "docs", "projects"}), 30,
         {"[/]", "user", "docs", "projects"}, true},
        {pieces({"/", "a-very-long-folder-name-that-goes-on"}), 8, {"[/]", "a-ve…"}, false},
        {pieces({"/", "x", "a-very-long-folder-name"}), 8, {"[/]", "a-ve…"}, true},
        {pieces({"/", "home", "a-very-long-folder-name-that-goes-on"}), 30,
         {"[/]", "a-very-long-folder-name-th…"}, true},
        {pieces({"/", "x", "日本語のフォルダ名です"}), 12, {"[/]", "日本語のフォルダ…"}, true},
        {pieces({"/"}), 8, {"[/]"}, false},
        {{}, 8, {}, false},
    };
    for (const Case& c : cases) {
        const FittedBreadcrumbs fit = fit_breadcrumbs(c.in, c.budget);
        EXPECT_EQ(labels(fit), c.shown);
        // `dropped` tells of folders left out, not of a cut label: the third case shortens its
        // label and still expects false.
        EXPECT_EQ(fit.dropped, c.dropped);
    }
}

}  // namespace
}  // namespace tovimar
