/*
 * Walks real folders on disk and checks the trees, counts and snapshot times that come out. A
 * fixed tree of folders, files and links is read twice, by the drive walk and by a plain loop over
 * a stack, and the two trees must be equal. Other tests cancel a walk, give it a root that does
 * not exist, or mount another file system inside it. The last tests turn to the folder size walk:
 * its caps on children and entries, and how sparse and hard-linked files count, which must agree
 * with the drive walk.
 */
#include "preview/disk_tree_walk.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/mounts.h"
#include "platform/unique_fd.h"
#include "scan_child.h"
#include "support/mounted_volume_test.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::child_named;
using testing::TempDir;
using Clock = std::chrono::steady_clock;

void write_bytes(const std::string& path, size_t bytes) {
    // The temporary stream closes at the end of the statement, so the bytes have reached the file
    // before a walk asks for its size.
    std::ofstream(path) << std::string(bytes, 'x');
}

// A tree of folders with files of varied sizes; 70 files in "big" so the cap applies.
void fill_tree(const std::string& root) {
    // 6 top folders with 5 subfolders of 4 files each give 30 subfolders and 120 files; the exact
    // counts in expect_walk_of depend on these numbers.
    for (int a = 0; a < 6; ++a) {
        const std::string top = root + "/top" + std::to_string(a);
        ::mkdir(top.c_str(), 0755);
        for (int b = 0; b < 5; ++b) {
            const std::string sub = top + "/sub" + std::to_string(b);
            ::mkdir(sub.c_str(), 0755);
            for (int f = 0; f < 4; ++f) {
                write_bytes(sub + "/f" + std::to_string(f) + ".txt", 10 * a + b + f);
            }
        }
    }
    ::mkdir((root + "/big").c_str(), 0755);
    for (int f = 0; f < 70; ++f) write_bytes(root + "/big/n" + std::to_string(f), f % 7);
    write_bytes(root + "/root.bin", 4096);
    ::symlink(".", (root + "/loop").c_str());
    ::symlink("root.bin", (root + "/link.bin").c_str());
}

// The same tree read one folder after another.
DiskScanTree serial_tree(const std::string& root, const std::string& name) {
    ScanListingMap map;
    std::vector<std::pair<std::string, uint32_t>> stack{{root, 0}};
    uint32_t next = 1;
    while (!stack.empty()) {
        // The entry is copied, not referenced, because pop_back destroys it and the loop below
        // pushes onto the same stack.
        const auto [folder, number] = stack.back();
        stack.pop_back();
        ScanFolderListing listing = list_scan_folder(folder, next);
        // Reserves the numbers this listing gave its folders, so the next listing can't use them
        // again.
        next += static_cast<uint32_t>(listing.folders.size());
        for (uint32_t i = 0; i < listing.folders.size(); ++i) {
            stack.emplace_back(folder + "/" + std::string(listing.name_of(listing.folders[i])),
                               listing.first_folder + i);
        }
        // The listing is moved away only after its folder names have been read for the stack.
        map.put(number, std::move(listing));
    }
    return build_disk_tree_from_map(map, 0, root, name);
}

struct Snapshot {
    DiskScanResult result;
    Clock::time_point at;
};

std::vector<Snapshot> walk(const std::string& root, std::atomic<bool>& cancel,
                           const std::function<void(size_t)>& on_snapshot = {}) {
    std::vector<Snapshot> snapshots;
    // The hook runs inside the walk's own callback, which lets a test act between two snapshots,
    // for example by setting the cancel flag.
    walk_drive_folders(root, cancel, [&](DiskScanResult result) {
        snapshots.push_back({std::move(result), Clock::now()});
        if (on_snapshot) on_snapshot(snapshots.size());
    });
    return snapshots;
}

void expect_walk_of(const std::string& root) {
    std::atomic<bool> cancel{false};
    const std::vector<Snapshot> snapshots = walk(root, cancel);
    ASSERT_GE(snapshots.size(), 2u);
    // The first tree holds the root's own entries only: no folder was listed yet.
    const DiskScanTree& first = snapshots.front().result.tree;
    EXPECT_EQ(first.path, root + "/");
    EXPECT_NE(child_named(first, "root.bin"), nullptr);
    EXPECT_EQ(child_named(first, "top0"), nullptr);
    // Only the gaps between snapshots in the middle are checked. The second may follow the first
    // at once, and the final tree comes when the walk ends, so neither has to wait 250 ms.
    for (size_t i = 2; i + 1 < snapshots.size(); ++i) {
        EXPECT_GE(snapshots[i].at - snapshots[i - 1].at, std::chrono::milliseconds(250));
    }
    const DiskScanResult& last = snapshots.back().result;
    // Snapshots may differ from run to run, but the final tree may not depend on the order in
    // which folders were read.
    EXPECT_EQ(last.tree, serial_tree(root + "/", root));
    EXPECT_EQ(child_named(last.tree, "loop"), nullptr);
    EXPECT_EQ(child_named(last.tree, "link.bin"), nullptr);
    const DiskScanNode* big = child_named(last.tree, "big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->children.size(), 61u);
    // 70 files of f % 7 bytes are ten of each size from 0 to 6, so 210 bytes in all, the folded
    // ones included.
    EXPECT_EQ(big->apparent, 10u * (0 + 1 + 2 + 3 + 4 + 5 + 6));
    EXPECT_EQ(last.folders, 1u + 6 + 30 + 1);
    // root.bin, the 120 files in subfolders, and 61 nodes in "big": 60 files and a summary that
    // counts as one.
    EXPECT_EQ(last.files, 1u + 120 + 61);
}

TEST(DiskTreeWalk, FinalTreeEqualsSerialWalk) {
    TempDir dir;
    fill_tree(dir.path());
    expect_walk_of(dir.path());
}

TEST(DiskTreeWalk, CancelInTheFirstSnapshotListsNothingMore) {
    TempDir dir;
    fill_tree(dir.path());
    std::atomic<bool> cancel{false};
    // The flag is set while the first tree is being delivered. A final tree still follows, but it
    // must equal the first, so no further folder was read.
    const auto snapshots = walk(dir.path(), cancel, [&](size_t) { cancel = true; });
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots.back().result.tree, snapshots.front().result.tree);
}

TEST(DiskTreeWalk, UnreadableRootIsAnEmptyFolder) {
    std::atomic<bool> cancel{false};
    const auto snapshots = walk("/nonexistent-disk-root", cancel);
    // A root that can't be read still gives a first and a final tree, and the root itself counts
    // as the one folder.
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(snapshots.back().result.tree.children.empty());
    EXPECT_EQ(snapshots.back().result.folders, 1u);
}

class DiskTreeWalkExt4 : public testing::MountedVolumeTest {
protected:
    DiskTreeWalkExt4() : MountedVolumeTest("ext4") {}
};

TEST_F(DiskTreeWalkExt4, WalksTheImageWithoutEnteringAnInnerMount) {
    auto& volume = fresh_volume(64ull << 20);
    ASSERT_TRUE(volume.mounted());
    const std::string root = volume.mount_point();
    fill_tree(root);
    const std::string inner = root + "/inner";
    ::mkdir(inner.c_str(), 0755);
    ASSERT_EQ(::mount("tmpfs", inner.c_str(), "tmpfs", 0, "size=1m"), 0);
    // Written after the mount, this file lives on the tmpfs; if the walk crossed into it, "inner"
    // would show a child and a size.
    write_bytes(inner + "/hidden.bin", 5000);
    std::atomic<bool> cancel{false};
    const auto snapshots = walk(root, cancel);
    ::umount(inner.c_str());
    // The tmpfs is unmounted before the assertions, so one that fails and returns early does not
    // leave it mounted.
    const DiskScanNode* seen = child_named(snapshots.back().result.tree, "inner");
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->children.empty());
    EXPECT_EQ(seen->size, 0u);
    ::rmdir(inner.c_str());
    ::rmdir((root + "/lost+found").c_str());
    // With "inner" and the file system's own lost+found removed, the root holds exactly what
    // fill_tree made, as the folder count in this check requires.
    expect_walk_of(root);
}

TEST(DiskTreeSizeWalk, FourHundredOneEntriesKeepThreeHundredAndARest) {
    TempDir dir;
    uint64_t total = 0;
    uint64_t allocated = 0;
    for (int i = 0; i < 401; ++i) {
        const std::string file = dir / ("f" + std::to_string(i));
        write_bytes(file, i + 1);
        total += i + 1;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // st_blocks is in units of 512 bytes on Linux, whatever the block size of the file system.
        allocated += static_cast<uint64_t>(st.st_blocks) * 512;
    }
    uint64_t entries = 0;
    const DiskScanTree node = scan_folder_size_tree(dir.path(), entries);
    EXPECT_EQ(entries, 401u);
    EXPECT_EQ(node.path, dir.path());
    EXPECT_EQ(node.size, allocated);
    EXPECT_EQ(node.apparent, total);
    ASSERT_EQ(node.children.size(), 301u);
    uint64_t kept = 0;
    for (size_t i = 0; i < 300; ++i) {
        // Children are sorted by allocated size, where small files often tie, so the order may
        // only be checked as not rising.
        if (i > 0) EXPECT_GE(node.children[i - 1].size, node.children[i].size);
        kept += node.children[i].size;
    }
    const DiskScanNode& rest = node.children.back();
    EXPECT_EQ(rest.name, "...and 101 more");
    EXPECT_EQ(scan_child_path(node.path, rest), dir.path() + "__others__");
    // The rest node holds the 101 entries that were not kept, so kept and rest together must give
    // the folder's full allocation.
    EXPECT_EQ(rest.size, allocated - kept);
}

TEST(DiskTreeSizeWalk, EntryCapIsSharedByTheWholeWalk) {
    TempDir dir;
    for (int d = 0; d < 3; ++d) {
        for (int i = 0; i < 10; ++i) {
            dir.write("d" + std::to_string(d) + "/f" + std::to_string(i), "abc");
        }
    }
    ::symlink("d0", (dir / "link").c_str());
    // 3 folders, 30 files and the link make 34 entries, well under the cap of 1000. With a cap of
    // 12 the count stops there for all folders together, so at most 12 files of 3 bytes can be
    // added up.
    for (const auto& [cap, counted] : {std::pair<uint64_t, uint64_t>{1000, 34}, {12, 12}}) {
        uint64_t entries = 0;
        const DiskScanTree node = scan_folder_size_tree(dir.path(), entries, cap);
        EXPECT_EQ(entries, counted);
        if (cap == 1000) {
            EXPECT_EQ(node.apparent, 90u);
            EXPECT_EQ(node.children.size(), 3u);  // the link is not followed
        } else {
            EXPECT_LT(node.apparent, 90u);
        }
    }
}

// Sizes are the blocks files take, as du counts them, the apparent sizes kept beside: a sparse
// file of 1 GB counts next to nothing, so a folder never holds more than the disk does, and a
// file with two names counts once. Both walks count alike.
TEST(DiskTreeSizeWalk, SparseFilesCountTheirBlocksAndHardLinksCountOnce) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "sparse").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "linked").c_str(), 0755), 0);
    const std::string image = dir / "sparse/disk.img";
    {
        UniqueFd fd(::open(image.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        ASSERT_TRUE(fd.valid());
        const std::string head(4096, 'h');
        ASSERT_EQ(::pwrite(fd.get(), head.data(), head.size(), 0), 4096);
        // Extending the file writes no data: it becomes 1 GB long while only the first 4096 bytes
        // were written.
        ASSERT_EQ(::ftruncate(fd.get(), off_t{1} << 30), 0);
    }
    const std::string blob = dir.write("linked/blob", std::string(65536, 'x'));
    ASSERT_EQ(::link(blob.c_str(), (dir / "linked/blob-again").c_str()), 0);
    const auto blocks_of = [](const std::string& path) {
        struct stat st {};
        // EXPECT is used because ASSERT returns without a value, which a lambda that returns a
        // number does not allow.
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return static_cast<uint64_t>(st.st_blocks) * 512;
    };
    const uint64_t image_blocks = blocks_of(image);
    const uint64_t blob_blocks = blocks_of(blob);
    // Where holes take up real blocks the checks below would mean nothing, so the test stops here
    // with the reason.
    ASSERT_LT(image_blocks, uint64_t{1} << 20) << "the file system keeps no sparse files";

    const auto expect_sizes = [&](const DiskScanNode& root) {
        const DiskScanNode* sparse = child_named(root, "sparse");
        const DiskScanNode* linked = child_named(root, "linked");
        ASSERT_NE(sparse, nullptr);
        ASSERT_NE(linked, nullptr);
        EXPECT_EQ(sparse->size, image_blocks);
        EXPECT_EQ(sparse->apparent, uint64_t{1} << 30);
        EXPECT_EQ(linked->size, blob_blocks);
        // Both names point to the same 65536 bytes, so the apparent size counts once too, not as
        // 131072.
        EXPECT_EQ(linked->apparent, 65536u);
        EXPECT_EQ(root.size, image_blocks + blob_blocks);
        const std::optional<DiskSpace> space = query_disk_space(dir.path());
        ASSERT_TRUE(space);
        // The total can't exceed what the whole file system has in use; counting the sparse file
        // by its length could break this.
        EXPECT_LE(root.size, space->total - space->free);
    };
    uint64_t entries = 0;
    expect_sizes(scan_folder_size_tree(dir.path(), entries));
    std::atomic<bool> cancel{false};
    const std::vector<Snapshot> snapshots = walk(dir.path(), cancel);
    ASSERT_FALSE(snapshots.empty());
    // The same checks run on the drive walk's final tree, which holds both walks to one way of
    // counting.
    expect_sizes(snapshots.back().result.tree);
}

}  // namespace
}  // namespace tovimar
