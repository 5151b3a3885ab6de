/*
 * Checks path lookup, replacement, size sums, flattening and the first-level folder listing of a
 * scan tree. The lookup, replacement, sum and flatten tests run on small trees built in memory, so
 * their sizes are plain numbers; the scan tests read real folders. Only the root stores a path.
 * The path of a node below it is put together from its folder's path and its name, or from a
 * marker if the node is a summary of several entries.
 */
#include "preview/size_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// The size is stored as given and not derived from the children, so a test can build a folder
// whose size disagrees with its content.
DiskScanNode folder(std::string name, std::vector<DiskScanNode> children, uint64_t size = 0) {
    return {std::move(name), std::move(children), size, true};
}

// The step decides how the node's path is formed: Name uses the name, while the two summary steps
// use a marker whatever the name says.
DiskScanNode file(std::string name, uint64_t size, DiskScanStep step = DiskScanStep::Name) {
    return {std::move(name), {}, size, false, step};
}

// `node` as a tree's root at `path`.
DiskScanTree root_at(std::string path, DiskScanNode node) {
    return {std::move(node), std::move(path)};
}

// The sizes add up at each level: 7 + 4 = 11 in Photos and 11 + 3 + 1 = 15 at the root. One
// summary of each kind is present, RestSummary inside Photos and FilesSummary directly under the
// root.
DiskScanTree sample_tree() {
    return root_at("/data",
                   folder("data",
                          {folder("Photos",
                                  {file("a.jpg", 7), file("...and 2 more", 4, DiskScanStep::RestSummary)},
                                  11),
                           file("notes.txt", 3), file("...and 5 more files", 1, DiskScanStep::FilesSummary)},
                          15));
}

TEST(SizeTreeLookup, PathsCompareAsKeysWithCaseKept) {
    const auto tree = sample_tree();
    // A trailing slash is ignored but case counts. The rest marker is glued to its folder's path
    // without a slash, so /data/Photos__others__ gives 4 and /data/Photos/__others__ gives
    // nothing, while the files marker is a segment of its own. A summary cannot be reached by its
    // display name, and a path that runs on past a file finds nothing.
    const std::pair<std::string, std::optional<uint64_t>> cases[] = {
        {"/data/Photos/", 11},         {"/data/Photos", 11},
        {"/data/photos", std::nullopt}, {"/data/", 15},
        {"/data/Photos/a.jpg", 7},     {"/data/notes.txt", 3},
        {"/data/Photos__others__", 4}, {"/data/__files__", 1},
        {"/data/Photos/__others__", std::nullopt}, {"/data/...and 5 more files", std::nullopt},
        {"/other", std::nullopt},      {"/data/notes.txt/x", std::nullopt},
    };
    for (const auto& [path, size] : cases) {
        EXPECT_EQ(scan_node_size(tree, path), size) << path;
    }
    // The lookup answers with a pointer into the tree itself, not to a copy, so it holds only
    // while that children vector stays unchanged.
    EXPECT_EQ(find_scan_node_by_path(tree, "/data/Photos/"), &tree.children[0]);
}

TEST(SizeTreeLookup, ChildPathsFollowFromTheirFolder) {
    const auto tree = sample_tree();
    // A slash is added only where the folder's path does not already end with one, so / gives /x
    // and not //x.
    const std::pair<std::string, std::string> cases[] = {
        {"/", "/x"}, {"/mnt/img/", "/mnt/img/x"}, {"/data", "/data/x"}};
    for (const auto& [folder_path, want] : cases) {
        EXPECT_EQ(scan_child_path(folder_path, file("x", 0)), want);
    }
    // The path follows from the step, so the count in the display name does not reach it.
    EXPECT_EQ(scan_child_path("/m/", file("...and 5 more files", 0, DiskScanStep::FilesSummary)),
              "/m/__files__");
    EXPECT_EQ(scan_child_path("/m/a", file("...and 2 more", 0, DiskScanStep::RestSummary)),
              "/m/a__others__");
}

TEST(SizeTreeLookup, ReplaceSwapsWholeSubtreeOrAnswersFalse) {
    auto tree = sample_tree();
    // Kept to show that a replacement which finds no target leaves the tree as it was.
    const auto before = tree;
    EXPECT_FALSE(replace_scan_tree_node(tree, "/data/photos", DiskScanTree{file("x", 1)}));
    EXPECT_EQ(tree, before);
    // An expansion's result arrives as a root of its own; below the tree it drops its path.
    EXPECT_TRUE(replace_scan_tree_node(tree, "/data/Photos/",
                                       root_at("/data/Photos", folder("Photos", {}, 99))));
    EXPECT_EQ(scan_node_size(tree, "/data/Photos"), 99u);
    EXPECT_EQ(tree.children[0], folder("Photos", {}, 99));
    EXPECT_EQ(find_scan_node_by_path(tree, "/data/Photos/a.jpg"), nullptr);
    // At the root the new tree's path is taken over as written: /data finds the root, which then
    // carries /data/.
    EXPECT_TRUE(replace_scan_tree_node(tree, "/data", root_at("/data/", folder("data", {}, 1))));
    EXPECT_EQ(tree.path, "/data/");
}

TEST(SizeTreeSums, FoldersSumTheirChildren) {
    // The folder named empty starts at 5 without children, so summing has to overwrite it with 0.
    // The root then gets 0 + 10 + (4 + 0) = 14.
    auto tree = root_at("/t", folder("t", {folder("empty", {}, 5), file("ten", 10),
                                           folder("sub", {file("x", 4), folder("y", {})})}));
    sum_tree_sizes(tree);
    EXPECT_EQ(tree.size, 14u);
    EXPECT_EQ(scan_node_size(tree, "/t/empty"), 0u);
    EXPECT_EQ(scan_node_size(tree, "/t/sub"), 4u);
    auto lone_file = file("f", 8);
    // A file has no children to add up and keeps its 8; handled like an empty folder it would drop
    // to 0.
    sum_tree_sizes(lone_file);
    EXPECT_EQ(lone_file.size, 8u);
}

TEST(SizeTreeFlatten, CollapsedAndExpandedRows) {
    const auto tree = sample_tree();
    std::vector<ScanTreeRow> rows;
    // With no path in the expanded set only the root gets a row. The 42 is handed through as its
    // parent size, since the root has no parent in the tree to take one from.
    flatten_scan_tree(tree, tree.path, 0, 42, {}, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].path, "/data");
    EXPECT_EQ(rows[0].parent_size, 42u);

    rows.clear();
    flatten_scan_tree(tree, tree.path, 0, 42, {"/data", "/data/Photos"}, rows);
    std::vector<std::pair<std::string, int>> paths;
    for (const auto& row : rows) paths.emplace_back(row.path, row.depth);
    // Rows come depth first, with an open folder followed at once by its children. The rest
    // summary sits at depth 2 like its sibling a.jpg, although its path has no slash after Photos.
    const std::vector<std::pair<std::string, int>> want{
        {"/data", 0},          {"/data/Photos", 1},    {"/data/Photos/a.jpg", 2},
        {"/data/Photos__others__", 2}, {"/data/notes.txt", 1}, {"/data/__files__", 1}};
    EXPECT_EQ(paths, want);
    // Photos is measured against the root's 15; the 42 applies to the root's row alone.
    EXPECT_EQ(rows[1].parent_size, 15u);
    EXPECT_TRUE(rows[1].is_dir);
    EXPECT_EQ(rows[4].name, "notes.txt");
    EXPECT_EQ(rows[4].size, 3u);

    rows.clear();
    auto empty = folder("e", {file("zero", 0)});
    // The key /e opens the folder passed as /e/, and the starting depth 2 makes the child 3. The
    // folder's size is 0, yet the child gets a parent size of 1, which keeps the value usable as a
    // divisor.
    flatten_scan_tree(empty, "/e/", 2, 5, {"/e"}, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].depth, 2);
    EXPECT_EQ(rows[1].depth, 3);
    EXPECT_EQ(rows[1].parent_size, 1u);
}

TEST(SizeTreeFlatten, RebuildKeepsEveryField) {
    const auto tree = sample_tree();
    // The sample covers nested folders, files and both summary steps, so each of these passes
    // through the rebuild.
    EXPECT_EQ(rebuild_scan_tree_node(tree), tree);
}

TEST(SizeTreeScan, FirstLevelOfARealFolder) {
    TempDir dir;
    for (const char* name : {"zeta", "Alpha", "target"}) {
        std::filesystem::create_directories(dir / name);
    }
    // The last two names are UTF-8 and differ only in the case of their first letter, which shows
    // how names beyond ASCII are ordered.
    for (const char* name :
         {"b.txt", "B2.txt", "A.txt", "\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"}) {
        dir.write(name, "0123456789");
    }
    std::filesystem::create_directory_symlink(dir / "target", dir / "link-dir");
    std::filesystem::create_symlink(dir / "A.txt", dir / "link-file");
    std::filesystem::create_symlink(dir / "gone", dir / "broken");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

    const auto root = scan_tree_root_node(dir.path());
    EXPECT_EQ(root.path, dir.path());
    EXPECT_EQ(root.name, std::filesystem::path(dir.path()).filename().string());
    EXPECT_TRUE(root.is_dir);
    std::vector<std::pair<std::string, bool>> listed;
    for (const auto& child : root.children) {
        listed.emplace_back(child.name, child.is_dir);
        EXPECT_EQ(scan_child_path(root.path, child), dir / std::string(child.name));
        // Only names and kinds are read at this stage: the files hold ten bytes each and still
        // report 0.
        EXPECT_EQ(child.size, 0u);
        EXPECT_TRUE(child.children.empty());
    }
    // Folders come first, and ASCII case does not affect the order: b.txt stands between A.txt and
    // B2.txt. A link to a folder counts as a folder, while the link to a file and the broken link
    // are left out. The FIFO is listed as a non-folder.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Alpha", true},
        {"link-dir", true},
        {"target", true},
        {"zeta", true},
        {"A.txt", false},
        {"b.txt", false},
        {"B2.txt", false},
        {"fifo", false},
        {"\xC3\x89t\xC3\xA9", false},
        {"\xC3\xA9t\xC3\xA9", false},
    };
    EXPECT_EQ(listed, expected);
}

TEST(SizeTreeScan, UnreadablePathGivesNoChildren) {
    TempDir dir;
    const auto plain = dir.write("plain", "x");
    // A missing path and a plain file both give a folder node without children, so is_dir here
    // does not prove that a folder exists.
    for (const std::string& path : {dir / "missing", plain}) {
        const auto node = scan_tree_root_node(path);
        EXPECT_TRUE(node.is_dir);
        EXPECT_TRUE(node.children.empty()) << path;
    }
    // The filename part of / is empty, so the root's name has to come from the path itself.
    const auto root = scan_tree_root_node("/");
    EXPECT_EQ(root.path, "/");
    EXPECT_EQ(root.name, "/");
}

}  // namespace
}  // namespace tovimar
