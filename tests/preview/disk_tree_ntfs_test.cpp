// The tree from an NTFS file table against the folder walk of the same volume's mount.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "preview/disk_tree.h"
#include "preview/disk_tree_walk.h"
#include "scan_child.h"
#include "support/mounted_volume_test.h"

namespace tovimar {
namespace {

using testing::child_named;

class DiskTreeNtfs : public testing::MountedVolumeTest {
protected:
    DiskTreeNtfs() : MountedVolumeTest("ntfs") {}
};

TEST_F(DiskTreeNtfs, UserFolderTotalMatchesTheWalk) {
    auto& volume = fresh_volume(64 << 20);
    ASSERT_TRUE(volume.mounted());
    const std::string m = volume.mount_point();
    // Whole clusters: the table counts allocated bytes, the walk the files' lengths.
    const std::string user = m + "/Users";
    ::mkdir(user.c_str(), 0755);
    for (int d = 0; d < 4; ++d) {
        const std::string folder = user + "/docs" + std::to_string(d);
        ::mkdir(folder.c_str(), 0755);
        for (int f = 0; f < 20; ++f) {
            std::ofstream(folder + "/f" + std::to_string(f) + ".bin")
                << std::string(4096 * (1 + (d + f) % 5), 'x');
        }
    }
    ::sync();
    std::atomic<bool> cancel{false};
    const auto table = read_ntfs_file_table({volume.image(), m}, cancel);
    ASSERT_TRUE(table) << table.error().message;
    const DiskScanResult from_table = build_disk_tree_from_records(table->records, m);
    DiskScanResult walked;
    walk_drive_folders(m, cancel, [&](DiskScanResult r) { walked = std::move(r); });

    EXPECT_EQ(from_table.tree.path, m + "/");
    const DiskScanNode* a = child_named(from_table.tree, "Users");
    const DiskScanNode* b = child_named(walked.tree, "Users");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->size, b->size);
    EXPECT_GT(a->size, 80u * 4096);
    EXPECT_EQ(a->children.size(), 4u);
    EXPECT_NE(child_named(from_table.tree, "$MFT"), nullptr);  // the system files count too
}

}  // namespace
}  // namespace tovimar
