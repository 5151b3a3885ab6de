/*
 * Builds scan trees from the three sources the code accepts: a file table of records, a map of
 * folder listings, and listings added one at a time to a growing tree. Small inputs with known
 * sizes pin down the rules they share: a folder keeps its 60 largest files and folds the others
 * into one summary node, children run from largest to smallest, and totals include what is folded
 * away. The map's tree then serves as the reference for the growing tree, at each snapshot taken
 * and at the end. File extensions are tested both as keys of single names and as sorted totals.
 */
#include "preview/disk_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/disk_tree_listings.h"
#include "scan_child.h"

namespace tovimar {
namespace {

using testing::child_named;

// Slots 0–4 unused, slot 5 the root folder.
std::vector<MftRecord> table_with_root() {
    std::vector<MftRecord> records(6);
    // The root is its own parent, so code that follows parents upwards has to stop at slot 5.
    records[5] = {".", 0, 5, true, true};
    return records;
}

// Appends a record in use and returns its slot number, which later records take as their parent.
// Since slots 0 to 5 are filled already, the first one added gets 6.
uint32_t add(std::vector<MftRecord>& records, std::string name, uint32_t parent, bool dir,
             uint64_t size = 0) {
    records.push_back({std::move(name), size, parent, true, dir});
    return static_cast<uint32_t>(records.size() - 1);
}

TEST(DiskTreeRecords, BadParentsGoUnderTheRootAndCyclesEnd) {
    auto records = table_with_root();
    add(records, "lost.txt", 999, false, 10);               // parent outside the table
    const uint32_t unused = add(records, "gone", 5, true);  // made free below
    records[unused].in_use = false;
    add(records, "orphan.bin", unused, false, 20);  // parent not in use
    add(records, "self", 0, true);                  // its own parent, fixed below
    records.back().parent = static_cast<uint32_t>(records.size() - 1);
    const uint32_t a = add(records, "a", 0, true);
    const uint32_t b = add(records, "b", a, true);
    // The slot of b is known only after it is added, so the loop is closed here by changing a.
    records[a].parent = b;  // a and b are each other's parent
    add(records, "in-cycle.txt", b, false, 1000);

    const DiskScanResult result = build_disk_tree_from_records(records, "/mnt/img");
    EXPECT_EQ(result.tree.name, "/mnt/img");
    EXPECT_EQ(result.tree.path, "/mnt/img/");
    ASSERT_NE(child_named(result.tree, "lost.txt"), nullptr);
    EXPECT_EQ(scan_child_path(result.tree.path, *child_named(result.tree, "lost.txt")),
              "/mnt/img/lost.txt");
    EXPECT_NE(child_named(result.tree, "orphan.bin"), nullptr);
    EXPECT_NE(child_named(result.tree, "self"), nullptr);
    EXPECT_EQ(child_named(result.tree, "a"), nullptr);  // the cycle hangs from nothing
    // 10 for lost.txt and 20 for orphan.bin; the 1000 bytes in the cycle are not reachable from
    // the root and don't count.
    EXPECT_EQ(result.tree.size, 30u);
    // The counts come from the records in use, not from the tree: a, b and in-cycle.txt are
    // counted although the tree does not show them, while the freed folder is left out.
    EXPECT_EQ(result.folders, 4u);  // root, self, a, b
    EXPECT_EQ(result.files, 3u);
}

TEST(DiskTreeRecords, ChainDeeperThanTheLimitKeepsItsSize) {
    auto records = table_with_root();
    uint32_t parent = 5;
    // Each folder becomes the parent of the next, which puts deep.bin 301 levels below the root,
    // past the depth where the tree stops.
    for (int i = 0; i < 300; ++i) parent = add(records, "d", parent, true);
    add(records, "deep.bin", parent, false, 7);
    const DiskScanResult result = build_disk_tree_from_records(records, "/");
    EXPECT_EQ(result.tree.path, "/");
    EXPECT_EQ(result.tree.size, 7u);
    const DiskScanNode* node = &result.tree;
    int depth = 0;
    // Walks down the only child at each level. The 7 bytes must show at all of them, so sizes are
    // summed over the whole chain, including the part that is cut off.
    while (!node->children.empty()) {
        node = &node->children.front();
        ++depth;
        EXPECT_EQ(node->size, 7u);
    }
    EXPECT_EQ(depth, 257);
    // The last node shown is a folder without children that still carries the size of what lies
    // below it.
    EXPECT_TRUE(node->is_dir);
}

TEST(DiskTreeRecords, SixtyOneFilesKeepSixtyAndASummary) {
    auto records = table_with_root();
    const uint32_t folder = add(records, "many", 5, true);
    for (int i = 0; i < 61; ++i) {
        add(records, "f" + std::to_string(i) + ".dat", folder, false, 100 + i);
    }
    const DiskScanResult result = build_disk_tree_from_records(records, "/mnt/img");
    const DiskScanNode* many = child_named(result.tree, "many");
    ASSERT_NE(many, nullptr);
    // The sizes run from 100 to 160, so the 60 kept are f60 down to f1, and the summary stands for
    // f0 with its 100 bytes.
    ASSERT_EQ(many->children.size(), 61u);
    const DiskScanNode& summary = many->children.back();
    EXPECT_EQ(summary.name, "...and 1 more file");
    EXPECT_EQ(scan_child_path("/mnt/img/many", summary), "/mnt/img/many/__files__");
    EXPECT_EQ(summary.size, 100u);
    EXPECT_FALSE(summary.is_dir);
    EXPECT_EQ(many->children.front().name, "f60.dat");
    EXPECT_EQ(many->size, 61u * 100 + 60 * 61 / 2);
    ASSERT_EQ(result.extensions.size(), 1u);
    EXPECT_EQ(result.extensions[0].extension, ".dat");
    // Extension totals cover all 61 files, the one folded into the summary included.
    EXPECT_EQ(result.extensions[0].files, 61u);
}

TEST(DiskTreeExtensions, KeysOfNames) {
    // The key is the part after the last dot, in lower case. It counts only if it has 1 to 16
    // characters without blanks or non-ASCII letters, and if the dot is not the first character of
    // the name.
    const std::pair<std::string, std::string> cases[] = {
        {"archive.tar.gz", ".gz"},
        {"README", "(no extension)"},
        {".bashrc", "(no extension)"},
        {"name.abcdefghijklmnopq", "(no extension)"},    // 17 characters
        {"name.abcdefghijklmnop", ".abcdefghijklmnop"},  // 16
        {"A.JPG", ".jpg"},
        {"trailing.", "(no extension)"},
        {"x.a b", "(no extension)"},
        {"x.tar-1_2", ".tar-1_2"},
        {"caf\xc3\xa9.\xc3\xa9t\xc3\xa9", "(no extension)"},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(extension_key(name), key) << name;
}

TEST(DiskTreeExtensions, TotalsOrderAndSummaryNodesCount) {
    const DiskScanNode tree{
        "/",
        {DiskScanNode{"a.zip", {}, 50, false}, DiskScanNode{"b.ZIP", {}, 10, false},
         DiskScanNode{"doc", {DiskScanNode{"c.txt", {}, 60, false}}, 60, true},
         DiskScanNode{"...and 3 more files", {}, 5, false, DiskScanStep::FilesSummary}},
        125,
        true};
    ExtensionTotals totals;
    const ScanCounts counts = count_scan_tree(tree, totals);
    // The summary node counts as one file, whatever number its name gives: a.zip, b.ZIP, c.txt and
    // the summary make 4.
    EXPECT_EQ(counts.files, 4u);
    EXPECT_EQ(counts.folders, 2u);
    const std::vector<ExtensionTotal> want{
        {".txt", 60, 1}, {".zip", 60, 2}, {"(no extension)", 5, 1}};  // equal totals by text
    EXPECT_EQ(collect_extension_totals(totals), want);
}

TEST(DiskTreeMap, FilesCappedFoldersNotListedLeftOut) {
    ScanListingBuilder builder;
    builder.add_folder("a");
    builder.add_folder("later");
    // f0 to f59 have 1 byte, f60 has 3 and f61 has 4, so the two largest are listed last and the
    // cap can't simply keep the first 60.
    for (int i = 0; i < 62; ++i) builder.add_file("f" + std::to_string(i), i < 60 ? 1 : 3 + i % 2);
    ScanListingMap map;
    // The number given to finish is that of the first folder listed, so "a" is folder 1 and
    // "later" folder 2. The builder starts empty again afterwards, and the next listing numbers
    // from 3.
    map.put(0, builder.finish(1));
    builder.add_file("x.iso", 500);
    map.put(1, builder.finish(3));
    const DiskScanResult result = disk_scan_result_from_map(map, 0, "/m/", "/m");
    const DiskScanTree& tree = result.tree;
    ASSERT_EQ(tree.children.size(),
              62u);  // a, the 60 largest files, the summary; "later" not listed yet
    EXPECT_EQ(tree.children[0].name, "a");
    EXPECT_EQ(scan_child_path(tree.path, tree.children[0]), "/m/a");
    EXPECT_EQ(tree.children[0].size, 500u);
    EXPECT_EQ(tree.children[1].name, "f61");
    EXPECT_EQ(tree.children[2].name, "f60");
    EXPECT_EQ(tree.children[3].name,
              "...and 2 more files");  // f58 and f59, listed last of the equal
    EXPECT_EQ(scan_child_path(tree.path, tree.children[3]), "/m/__files__");
    // The summary is sorted by its size like any other child: 2 bytes put it after f60 with 3 and
    // before the files of 1 byte.
    EXPECT_EQ(tree.children[3].size, 2u);
    EXPECT_EQ(tree.size, 500u + 3 + 4 + 60);
    // 60 kept files and the summary make 61 in the root, and x.iso in "a" is the 62nd.
    EXPECT_EQ(result.files, 62u);
    EXPECT_EQ(result.folders, 2u);
    // A folder number without a listing gives an empty folder with the path and name passed in,
    // not a failure.
    EXPECT_EQ(build_disk_tree_from_map(map, 7, "/nowhere", "x"),
              (DiskScanTree{{"x", {}, 0, true}, "/nowhere"}));
}

TEST(DiskTreeMap, AFolderOfManyFilesKeepsTheLargestListedFirst) {
    ScanListingBuilder builder;
    uint64_t total = 0;
    for (uint64_t i = 0; i < 10000; ++i) {
        // Ten files (n7, n1007, … n9007) have 1000 bytes and the others 0 to 4, so 50 of the 60
        // kept places must be filled from the many files of 4 bytes.
        const uint64_t size = i % 1000 == 7 ? 1000 : i % 5;
        builder.add_file("n" + std::to_string(i), size);
        total += size;
    }
    ScanListingMap map;
    map.put(0, builder.finish(1));
    const DiskScanNode tree = build_disk_tree_from_map(map, 0, "/m/", "/m");
    ASSERT_EQ(tree.children.size(), 61u);
    EXPECT_EQ(tree.size, total);
    EXPECT_EQ(tree.children[0].name, "...and 9940 more files");  // the largest: 9940 small files
    EXPECT_EQ(tree.children[1].name, "n1007");
    EXPECT_EQ(tree.children[10].name, "n9007");
    EXPECT_EQ(tree.children[10].size, 1000u);
    // Of the equal sizes the first listed (n4, n9, …, n249) are kept, shown by name.
    EXPECT_EQ(tree.children[11].name, "n104");
    EXPECT_EQ(tree.children[60].name, "n99");
}

TEST(GrowingScanTree, ListingsInAnyOrderGiveTheMapsTree) {
    // Four levels of folders numbered as a walk numbers them, with files of repeating sizes.
    struct Listed {
        uint32_t folder, parent;
        ScanFolderListing listing;
    };
    std::vector<Listed> listed;
    ScanListingBuilder builder;
    ScanListingMap map;
    std::vector<uint32_t> level{0};
    uint32_t next = 1;
    for (int depth = 0; depth < 4; ++depth) {
        std::vector<uint32_t> below;
        for (const uint32_t folder : level) {
            const int folders = depth == 3 ? 0 : 2 + int(folder % 4);
            for (int i = 0; i < folders; ++i) {
                builder.add_folder("d" + std::to_string(i));
                // Numbers must follow the order in which folders are added, because finish(next)
                // below gives the first of them the number next. For that reason next moves on
                // only after the listing is finished.
                below.push_back(next + i);
            }
            for (int i = 0; i < 5 + int(folder % 70); ++i) {
                builder.add_file("f" + std::to_string(i) + (i % 3 ? ".txt" : ".bin"),
                                 (folder * 7 + i) % 13);
            }
            ScanFolderListing listing = builder.finish(next);
            next += folders;
            map.put(folder, listing);
            // The parent 0 is a placeholder until the loops below fill it in; for the root, which
            // no listing contains, it stays.
            listed.push_back({folder, 0, std::move(listing)});
        }
        level = std::move(below);
    }
    // Parents as the folders that list them.
    for (Listed& l : listed) {
        for (const Listed& p : listed) {
            // A listing owns a run of numbers: folder 0 lists 1 and 2, folder 1 lists 3 to 5, so a
            // folder's number alone tells its parent.
            if (l.folder >= p.listing.first_folder &&
                l.folder < p.listing.first_folder + p.listing.folders.size()) {
                l.parent = p.folder;
            }
        }
    }
    const DiskScanResult want = disk_scan_result_from_map(map, 0, "/m/", "/m");
    EXPECT_GT(want.folders, 30u);
    // The root first (as a walk sends it), then the deepest folders before their parents.
    GrowingScanTree tree("/m/", "/m");
    tree.add(0, 0, listed.front().listing);
    ScanListingMap partial;
    partial.put(0, listed.front().listing);
    // The body sees the indexes from the last down to 1; index 0 is the root, added already.
    for (size_t i = listed.size(); i-- > 1;) {
        tree.add(listed[i].folder, listed[i].parent, listed[i].listing);
        partial.put(listed[i].folder, listed[i].listing);
        // Snapshots between listings, now and then two apart; folders that did not change since
        // the last one come from it.
        if (i % 3 != 0 || i == listed.size() / 2) {
            const DiskScanResult part = tree.snapshot();
            // Folders whose parent is not listed yet can't be reached from the root, so neither
            // tree may show them or count them.
            const DiskScanResult part_want = disk_scan_result_from_map(partial, 0, "/m/", "/m");
            EXPECT_EQ(part.tree, part_want.tree);
            EXPECT_EQ(part.files, part_want.files);
            EXPECT_EQ(part.folders, part_want.folders);
            EXPECT_EQ(part.extensions, part_want.extensions);
        }
    }
    EXPECT_EQ(tree.snapshot().tree, want.tree);
    // finish is called on an rvalue and may use the tree up, so the last snapshot has to be taken
    // before it.
    const DiskScanResult got = std::move(tree).finish();
    EXPECT_EQ(got.tree, want.tree);
    EXPECT_EQ(got.files, want.files);
    EXPECT_EQ(got.folders, want.folders);
    EXPECT_EQ(got.extensions, want.extensions);

    // In the walk's order, parents first, with a snapshot after each listing.
    GrowingScanTree walked("/m/", "/m");
    ScanListingMap so_far;
    for (const Listed& l : listed) {
        // Here each new folder changes a tree already given out in a snapshot, the reverse of the
        // deepest-first order above.
        walked.add(l.folder, l.parent, l.listing);
        so_far.put(l.folder, l.listing);
        EXPECT_EQ(walked.snapshot().tree, disk_scan_result_from_map(so_far, 0, "/m/", "/m").tree)
            << l.folder;
    }
    EXPECT_EQ(std::move(walked).finish().tree, want.tree);
}

}  // namespace
}  // namespace tovimar
