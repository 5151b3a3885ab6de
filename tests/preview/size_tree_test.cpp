#include "preview/size_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

DiskScanNode folder(std::string path, std::vector<DiskScanNode> children, uint64_t size = 0) {
    DiskScanNode node;
    node.path = path;
    node.name = std::filesystem::path(path).filename().string();
    node.children = std::move(children);
    node.size = size;
    node.is_dir = true;
    return node;
}

DiskScanNode file(std::string path, uint64_t size) {
    DiskScanNode node;
    node.path = path;
    node.name = std::filesystem::path(path).filename().string();
    node.size = size;
    return node;
}

DiskScanNode sample_tree() {
    return folder(
        "/data",
        {folder("/data/Photos", {file("/data/Photos/a.jpg", 7)}, 7), file("/data/notes.txt", 3)},
        10);
}

TEST(SizeTreeLookup, PathsCompareAsKeysWithCaseKept) {
    const auto tree = sample_tree();
    const std::pair<std::string, std::optional<uint64_t>> cases[] = {
        {"/data/Photos/", 7},     {"/data/Photos", 7},       {"/data/photos", std::nullopt},
        {"/data/", 10},           {"/data/Photos/a.jpg", 7}, {"/data/notes.txt", 3},
        {"/other", std::nullopt},
    };
    for (const auto& [path, size] : cases) {
        EXPECT_EQ(scan_node_size(tree, path), size) << path;
    }
    const auto* found = find_scan_node_by_path(tree, "/data/Photos/");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->path, "/data/Photos");
}

TEST(SizeTreeLookup, ReplaceSwapsWholeSubtreeOrAnswersFalse) {
    auto tree = sample_tree();
    const auto before = tree;
    EXPECT_FALSE(replace_scan_tree_node(tree, "/data/photos", file("/x", 1)));
    EXPECT_EQ(tree, before);
    EXPECT_TRUE(replace_scan_tree_node(tree, "/data/Photos/", folder("/data/Photos", {}, 99)));
    EXPECT_EQ(scan_node_size(tree, "/data/Photos"), 99u);
    EXPECT_EQ(find_scan_node_by_path(tree, "/data/Photos/a.jpg"), nullptr);
}

TEST(SizeTreeSums, FoldersSumTheirChildren) {
    auto tree = folder("/t", {folder("/t/empty", {}, 5), file("/t/ten", 10),
                              folder("/t/sub", {file("/t/sub/x", 4), folder("/t/sub/y", {})})});
    sum_tree_sizes(tree);
    EXPECT_EQ(tree.size, 14u);
    EXPECT_EQ(scan_node_size(tree, "/t/empty"), 0u);
    EXPECT_EQ(scan_node_size(tree, "/t/sub"), 4u);
    auto lone_file = file("/f", 8);
    sum_tree_sizes(lone_file);
    EXPECT_EQ(lone_file.size, 8u);
}

TEST(SizeTreeFlatten, CollapsedAndExpandedRows) {
    const auto tree = sample_tree();
    std::vector<ScanTreeRow> rows;
    flatten_scan_tree(tree, 0, 42, {}, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].parent_size, 42u);

    rows.clear();
    flatten_scan_tree(tree, 0, 42, {"/data"}, rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].path, "/data/Photos");
    EXPECT_EQ(rows[1].depth, 1);
    EXPECT_EQ(rows[1].parent_size, 10u);
    EXPECT_TRUE(rows[1].is_dir);
    EXPECT_EQ(rows[2].name, "notes.txt");
    EXPECT_EQ(rows[2].size, 3u);

    rows.clear();
    auto empty = folder("/e/", {file("/e/zero", 0)});
    flatten_scan_tree(empty, 2, 5, {"/e"}, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].depth, 2);
    EXPECT_EQ(rows[1].depth, 3);
    EXPECT_EQ(rows[1].parent_size, 1u);
}

TEST(SizeTreeFlatten, RebuildKeepsEveryField) {
    const auto tree = sample_tree();
    EXPECT_EQ(rebuild_scan_tree_node(tree), tree);
}

TEST(SizeTreeScan, FirstLevelOfARealFolder) {
    TempDir dir;
    for (const char* name : {"zeta", "Alpha", "target"}) {
        std::filesystem::create_directories(dir / name);
    }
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
        EXPECT_EQ(child.path, dir / child.name);
        EXPECT_EQ(child.size, 0u);
        EXPECT_TRUE(child.children.empty());
    }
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
    for (const std::string& path : {dir / "missing", plain}) {
        const auto node = scan_tree_root_node(path);
        EXPECT_TRUE(node.is_dir);
        EXPECT_TRUE(node.children.empty()) << path;
    }
    const auto root = scan_tree_root_node("/");
    EXPECT_EQ(root.path, "/");
    EXPECT_EQ(root.name, "/");
}

}  // namespace
}  // namespace tovimar
