/*
 * Fixes the exact order of several lists: search hits, perches, disk usage rows, extension totals,
 * folder tree children and popup rows. The functions under test read their items through small
 * accessor lambdas, so the tests can use plain strings and simple structs. Most sorts work in
 * place, while the popup returns row indexes. The expected lists are chosen around ties and letter
 * case, because that is where the orderings differ from each other.
 */
#include "data/orderings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovimar {
namespace {

using Names = std::vector<std::string>;

// The view points into the string it was given. A short string may hold its text inside the
// object, so such a view must not be kept while a sort moves the elements.
const auto self = [](const std::string& s) -> std::string_view { return s; };

TEST(OrderingsWalkHits, AsciiFoldedPathWithinEachRoot) {
    struct Case {
        Names hits, want;
    };
    for (const Case& c : {
             Case{{"/data/B2.txt", "/data/b.txt", "/data/A.txt"},
                  {"/data/A.txt", "/data/b.txt", "/data/B2.txt"}},
             Case{{"/x/a_b.txt", "/x/a/c.txt", "/x/a b.txt"},
                  {"/x/a b.txt", "/x/a/c.txt", "/x/a_b.txt"}},
             Case{{"/x/\u00e9t\u00e9.txt", "/x/\u00c9t\u00e9.txt"},
                  {"/x/\u00c9t\u00e9.txt", "/x/\u00e9t\u00e9.txt"}},
             Case{{"/x/README", "/x/readme", "/x/ReadMe"},  // equal keys keep found order
                  {"/x/README", "/x/readme", "/x/ReadMe"}},
         }) {
        Names hits = c.hits;
        sort_walk_hits_of_root(hits, self);
        EXPECT_EQ(hits, c.want);
    }
    // A byte that is not valid UTF-8 becomes U+FFFD in the key, so a badly encoded file name still
    // has a key to sort by.
    EXPECT_EQ(walk_hit_key("/A/b\xff"), "/a/b\ufffd");
}

// Sorting happens inside each root and the groups are then joined in the given order, so /srv
// stays ahead of /aaa although it would sort after it.
TEST(OrderingsWalkHits, RootsKeepTheirOrder) {
    const Names all = combine_walk_hits<std::string>(
        {{"/srv/z.txt", "/srv/b.txt"}, {"/aaa/x.txt", "/aaa/a.txt"}}, self);
    EXPECT_EQ(all, (Names{"/srv/b.txt", "/srv/z.txt", "/aaa/a.txt", "/aaa/x.txt"}));
}

// The current perch and "home" are left out and the rest is sorted by name, so the order of the
// anchors has no effect. That leaves drives, pane-mid-left, pane-mid-right, title; number 6 gives
// 6 % 4 = 2, which is pane-mid-right. With no candidate left there is no result, and no division
// by zero.
TEST(OrderingsPerch, SameRandomNumberSamePerch) {
    for (const Names& anchors : {
             Names{"title", "pane-mid-right", "drives", "pane-mid-left", "home", "pane-x"},
             Names{"pane-x", "home", "pane-mid-left", "drives", "pane-mid-right", "title"},
         }) {
        EXPECT_EQ(pick_wander_perch(anchors, "pane-x", 6), "pane-mid-right");
        EXPECT_EQ(pick_wander_perch(anchors, "pane-x", 0), "drives");
        EXPECT_EQ(pick_wander_perch(anchors, "pane-x", 1), "pane-mid-left");
        EXPECT_EQ(pick_wander_perch(anchors, "pane-x", 3), "title");
    }
    EXPECT_EQ(pick_wander_perch({"home", "title"}, "title", 5), std::nullopt);
    EXPECT_EQ(pick_wander_perch({}, "home", 5), std::nullopt);
}

struct DiskNode {
    std::string name;
    uint64_t size;
};
const auto disk_size = [](const DiskNode& n) { return n.size; };
const auto disk_name = [](const DiskNode& n) -> std::string_view { return n.name; };

Names names_of(const std::vector<DiskNode>& nodes) {
    Names out;
    for (const DiskNode& n : nodes) out.push_back(n.name);
    return out;
}

// Larger sizes come first. Equal sizes fall back to the exact bytes of the name, with no folding,
// so 'A' (41 hex) puts "Apps" before "apps.iso".
TEST(OrderingsDiskUsage, SizeThenExactName) {
    constexpr uint64_t GB = 1ULL << 30;
    std::vector<DiskNode> children{{"apps.iso", 10 * GB}, {"Apps", 10 * GB}, {"b.bin", 11 * GB}};
    sort_disk_children(children, disk_size, disk_name);
    EXPECT_EQ(names_of(children), (Names{"b.bin", "Apps", "apps.iso"}));
}

TEST(OrderingsDiskUsage, HundredFilesKeepSixtyAndOneNode) {
    std::vector<DiskNode> files;
    for (uint64_t i = 1; i <= 100; ++i) files.push_back({"f" + std::to_string(i), i * 1000});
    // The vector is cut down in place to the 60 largest, largest first, and the return value sums
    // up what was removed: f1 to f40.
    const auto rest = keep_largest_files(files, DiskFileTies::ByName, disk_size, disk_name);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->count, 40u);
    EXPECT_EQ(rest->bytes, 820'000u);  // 1000 + 2000 + ... + 40000
    EXPECT_EQ(rest->name, "...and 40 more files");
    ASSERT_EQ(files.size(), 60u);
    EXPECT_EQ(files.front().name, "f100");
    EXPECT_EQ(files.back().name, "f41");

    // The collapsed node is placed by its summed size among its siblings.
    std::vector<DiskNode> children = files;
    children.push_back({"sub", 900'000});
    children.push_back({rest->name, rest->bytes});
    sort_disk_children(children, disk_size, disk_name);
    EXPECT_EQ(children[0].name, "sub");
    EXPECT_EQ(children[1].name, rest->name);
    EXPECT_EQ(children[2].name, "f100");

    // Exactly 60 files is still within the limit, so nothing is collapsed and no result comes
    // back.
    std::vector<DiskNode> few(60, DiskNode{"same", 1});
    EXPECT_FALSE(keep_largest_files(few, DiskFileTies::ByName, disk_size, disk_name));
    EXPECT_EQ(few.size(), 60u);
}

TEST(OrderingsDiskUsage, TiesByNameOrByScanOrder) {
    // 61 files of one size, scanned in reverse name order ("f60" … "f00").
    std::vector<DiskNode> scanned;
    for (int i = 60; i >= 0; --i) {
        // The zero padding makes text order equal number order; without it "f10" would sort before
        // "f2" and the expected names would be wrong.
        scanned.push_back({(i < 10 ? "f0" : "f") + std::to_string(i), 7});
    }
    struct Case {
        DiskFileTies ties;
        std::string_view first_kept, last_kept;
    };
    // One of 61 equal files has to go, and the tie rule picks it: by name f60 is dropped, by scan
    // order the last one scanned, f00.
    for (const Case& c :
         {Case{DiskFileTies::ByName, "f00", "f59"}, Case{DiskFileTies::ScanOrder, "f60", "f01"}}) {
        auto files = scanned;
        const auto rest = keep_largest_files(files, c.ties, disk_size, disk_name);
        ASSERT_TRUE(rest);
        EXPECT_EQ(rest->count, 1u);
        EXPECT_EQ(rest->bytes, 7u);
        EXPECT_EQ(files.front().name, c.first_kept);
        EXPECT_EQ(files.back().name, c.last_kept);
    }
}

TEST(OrderingsExtensionTotals, BytesThenExactText) {
    constexpr uint64_t GB = 1ULL << 30;
    std::vector<DiskNode> rows{
        {".mp4", 5 * GB}, {".mkv", 5 * GB}, {"(no extension)", 5 * GB}, {".zip", 6 * GB}};
    sort_extension_totals(rows, disk_size, disk_name);
    // The three 5 GB rows are ordered by bytes: '(' (28 hex) comes before '.' (2E hex), so "(no
    // extension)" leads, then .mkv before .mp4.
    EXPECT_EQ(names_of(rows), (Names{".zip", "(no extension)", ".mkv", ".mp4"}));
}

TEST(OrderingsFolderTree, UnicodeFoldedStable) {
    struct Case {
        Names read, want;
    };
    for (const Case& c : {
             Case{{"Beta", "alpha", "\u00c4rger"}, {"alpha", "Beta", "\u00c4rger"}},
             Case{{"docs", "Docs", "a"}, {"a", "docs", "Docs"}},
             Case{{"Docs", "docs", "a"}, {"a", "Docs", "docs"}},
             // The capital sigma ending the word folds to the final form, below the medial one.
             Case{{"\u03bf\u03b4\u03bf\u03c3", "\u039f\u0394\u039f\u03a3"},
                  {"\u039f\u0394\u039f\u03a3", "\u03bf\u03b4\u03bf\u03c3"}},
         }) {
        Names folders = c.read;
        sort_folder_tree_children(folders, self);
        EXPECT_EQ(folders, c.want);
    }
}

struct PopupRow {
    std::string name;
    std::optional<uint64_t> modified;
    uint64_t size;
    bool folder;
};

TEST(OrderingsSearchPopup, FilterThenSort) {
    const std::vector<PopupRow> rows{
        {"early", 1000, 10, false},
        {"none", std::nullopt, 30, true},
        {"late", 1001, 10, false},
        {"dir", 5, 20, true},
    };
    const auto fields = [](const PopupRow& r) {
        return PopupRowFields{r.modified, r.size, r.folder};
    };
    struct Case {
        PopupFilter filter;
        PopupSort sort;
        std::vector<std::size_t> want;
    };
    // The results are indexes into the unfiltered rows, so a filtered list still gives positions
    // such as 3 and 1. Modified puts the newest first and rows without a time last: 1001, 1000, 5,
    // none.
    for (const Case& c : {
             Case{PopupFilter::All, PopupSort::Delivered, {0, 1, 2, 3}},
             Case{PopupFilter::All, PopupSort::Modified, {2, 0, 3, 1}},
             Case{PopupFilter::All, PopupSort::Size, {1, 3, 0, 2}},  // equal sizes as delivered
             Case{PopupFilter::FoldersOnly, PopupSort::Modified, {3, 1}},
             Case{PopupFilter::FilesOnly, PopupSort::Size, {0, 2}},
             Case{PopupFilter::FilesOnly, PopupSort::Delivered, {0, 2}},
         }) {
        EXPECT_EQ(search_popup_row_order(rows, c.filter, c.sort, fields), c.want)
            << static_cast<int>(c.filter) << "/" << static_cast<int>(c.sort);
    }
}

}  // namespace
}  // namespace tovimar
