/*
 * Checks a folder tree that never reads the disk in the calls the UI makes. Setting a root or
 * opening a folder hands a job to run_listing, the job reads the folder, and take_folder_listings
 * later brings the answer into the rows. The tests replace run_listing to decide when jobs run,
 * and pass the time in as an argument, so late answers and timeouts can be played through without
 * waiting.
 */
#include "left_dock/folder_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> names(const std::vector<TreeFolder>& folders) {
    std::vector<std::string> out;
    for (const TreeFolder& f : folders) out.push_back(f.name);
    return out;
}

// Listings run when the test says so, in the order asked.
struct HeldListings {
    std::vector<std::function<void()>> jobs;
    void attach(FolderTree& tree) {
        // The hook keeps a pointer to this object, which must therefore stay in place for as long
        // as the tree can ask for a listing.
        tree.run_listing = [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
    }
    void run_all() {
        // The jobs are moved out first, so a job that asked for another listing would add to the
        // emptied list and not to the one being walked.
        auto now = std::move(jobs);
        jobs.clear();
        for (auto& job : now) job();
    }
};

TEST(ListSubfolders, CaseInsensitiveOrderFoldersOnlyLinksFollowed) {
    TempDir dir;
    for (const char* name : {"beta", "Alpha", "gamma", "Émile", "alpha2"}) fs::create_directory(dir / name);
    dir.write("a-file.txt", "x");
    fs::create_directory_symlink(dir / "gamma", dir / "Link-to-gamma");
    fs::create_symlink(dir / "a-file.txt", dir / "link-to-file");
    fs::create_symlink(dir / "gone", dir / "dangling");
    const auto listed = list_subfolders(dir.path());
    ASSERT_TRUE(listed);
    // Case is ignored, so "alpha2" comes right after "Alpha", while "Émile" sorts behind the plain
    // Latin names. The link to a folder is listed under its own name. The link to a file and the
    // dangling one lead to no folder and are left out.
    EXPECT_EQ(names(*listed),
              (std::vector<std::string>{"Alpha", "alpha2", "beta", "gamma", "Link-to-gamma", "Émile"}));
    EXPECT_EQ((*listed)[0].path, dir / "Alpha");
    // A folder that cannot be read gives no list at all, which differs from the empty list of a
    // folder without subfolders.
    EXPECT_FALSE(list_subfolders(dir / "missing"));
}

TEST(FolderTree, RowsFollowTheOpenFoldersAndCollapseKeepsTheCache) {
    TempDir dir;
    fs::create_directories(dir / "b/inner");
    fs::create_directories(dir / "A");
    FolderTree tree;
    HeldListings held;
    held.attach(tree);
    const auto now = TreeClock::now();
    set_tree_root(tree, dir.path(), now);
    EXPECT_TRUE(tree_folder_loading(tree, dir.path()));
    // The root has its row before its listing arrives.
    ASSERT_EQ(tree.rows.size(), 1u);
    held.run_all();
    EXPECT_TRUE(take_folder_listings(tree, now));
    EXPECT_EQ(tree.rows.size(), 3u);
    toggle_tree_folder(tree, dir / "b", now);
    held.run_all();
    take_folder_listings(tree, now);
    // A row is its label, depth and path, and the root's label is its whole path. An open folder's
    // children follow it directly, one level deeper.
    const std::vector<TreeRow> open{{dir.path(), 0, dir.path()},
                                    {"A", 1, dir / "A"},
                                    {"b", 1, dir / "b"},
                                    {"inner", 2, dir / "b/inner"}};
    EXPECT_EQ(tree.rows, open);
    toggle_tree_folder(tree, dir / "b", now);
    EXPECT_EQ(tree.rows.size(), 3u);
    // The folder is deleted on disk while its parent is closed. If "inner" still shows after
    // reopening, it came from the cache.
    fs::remove(dir / "b/inner");
    toggle_tree_folder(tree, dir / "b", now);
    EXPECT_TRUE(held.jobs.empty()) << "a cached folder is not read again";
    EXPECT_EQ(tree.rows, open);
}

TEST(FolderTree, AnUnreadableFolderStaysEmptyAndIsNotRetried) {
    TempDir dir;
    FolderTree tree;
    HeldListings held;
    held.attach(tree);
    const auto now = TreeClock::now();
    set_tree_root(tree, dir / "not-there", now);
    held.run_all();
    take_folder_listings(tree, now);
    EXPECT_EQ(tree.rows.size(), 1u);
    // Two toggles close and reopen the root. The failed listing must count as an answer, or the
    // reopening would queue a new job.
    toggle_tree_folder(tree, dir / "not-there", now);
    toggle_tree_folder(tree, dir / "not-there", now);
    EXPECT_TRUE(held.jobs.empty());
}

TEST(FolderTree, ALateListingOfAnOldRootIsDropped) {
    TempDir dir;
    fs::create_directories(dir / "old/x");
    fs::create_directories(dir / "new/y");
    FolderTree tree;
    HeldListings held;
    held.attach(tree);
    const auto now = TreeClock::now();
    set_tree_root(tree, dir / "old", now);
    // The first root's job is set aside and run after the root has changed, so its answer comes in
    // ahead of the new root's.
    auto old_job = std::move(held.jobs);
    held.jobs.clear();
    set_tree_root(tree, dir / "new", now);
    for (auto& job : old_job) job();
    held.run_all();
    take_folder_listings(tree, now);
    EXPECT_FALSE(tree.children.contains(dir / "old"));
    ASSERT_EQ(tree.rows.size(), 2u);
    EXPECT_EQ(tree.rows[1].name, "y");
}

TEST(FolderTree, AListingPastTheTimeoutLeavesTheFolderEmptyAndALateAnswerStillLands) {
    TempDir dir;
    fs::create_directories(dir / "slow/child");
    FolderTree tree;
    HeldListings held;
    held.attach(tree);
    const auto start = TreeClock::now();
    set_tree_root(tree, dir / "slow", start);
    EXPECT_FALSE(take_folder_listings(tree, start + std::chrono::milliseconds(2900)));
    // Reaching the limit exactly already counts as too late: the folder stops loading and keeps no
    // children.
    EXPECT_TRUE(take_folder_listings(tree, start + kTreeListingTimeout));
    EXPECT_FALSE(tree_folder_loading(tree, dir / "slow"));
    EXPECT_EQ(tree.rows.size(), 1u);
    // The job itself was not cancelled, so its answer can still fill the folder after the tree
    // gave up on it.
    held.run_all();
    EXPECT_TRUE(take_folder_listings(tree, start + std::chrono::seconds(9)));
    EXPECT_EQ(tree.rows.size(), 2u);
}

// The UI side only asks and takes: with listings held back on real threads, every call returns
// before any folder was read.
TEST(FolderTree, NoCallWaitsForAListing) {
    TempDir dir;
    FolderTree tree;
    std::atomic<bool> release{false};
    std::vector<std::thread> threads;
    // Each job gets a thread that waits for the flag. The flag is set only after the calls below,
    // so a call that waited for its listing would hang the test.
    tree.run_listing = [&](std::function<void()> job) {
        threads.emplace_back([&release, job = std::move(job)] {
            while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            job();
        });
    };
    const auto now = TreeClock::now();
    set_tree_root(tree, dir.path(), now);
    toggle_tree_folder(tree, dir / "a", now);
    EXPECT_FALSE(take_folder_listings(tree, now));
    EXPECT_EQ(tree.rows.size(), 1u);
    release = true;
    // Joining first makes sure the answers have been handed over before they are taken.
    for (auto& t : threads) t.join();
    EXPECT_TRUE(take_folder_listings(tree, now));
}

}  // namespace
}  // namespace tovimar
