#include "search/volume_loader.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "support/mounted_volume_test.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

void fill_tree(const std::string& root) {
    for (const char* rel : {"a/b/c/deep.txt", "a/Caps File", "caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac",
                            "back\\slash", "empty/.hidden"}) {
        std::string path = root + "/" + rel;
        std::string folder = path.substr(0, path.rfind('/'));
        testing::run_argv({"mkdir", "-p", folder});
        testing::run_argv({"sh", "-c", "printf 12345 > \"$0\"", path});
    }
    ::mkdir((root + "/empty dir").c_str(), 0755);
    ::symlink((root + "/a").c_str(), (root + "/link to a").c_str());
}

std::vector<std::string> find_paths(const std::string& root) {
    std::istringstream lines(
        testing::capture_argv({"find", root, "-xdev", "-mindepth", "1", "-print"}));
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> index_paths(const IndexedVolume& volume) {
    std::vector<std::string> out;
    for (uint32_t r = 6; r < volume.record_count(); ++r) {
        if (auto path = volume_entry_path(volume, r)) out.push_back(*path);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(VolumeLoaderWalk, GivesThePathsFindGives) {
    testing::TempDir dir;
    fill_tree(dir.path());
    std::atomic<bool> cancel{false};
    auto volume = load_volume_index({dir.path(), "", false}, cancel);
    ASSERT_TRUE(volume);
    EXPECT_FALSE(volume->from_file_table());
    EXPECT_EQ(index_paths(*volume), find_paths(dir.path()));
    EXPECT_EQ(volume_entry_path(*volume, 5), dir.path() + "/");
    // A volume taken for NTFS whose storage cannot be read is walked instead.
    auto fallback = load_volume_index({dir.path(), dir / "no device", true}, cancel);
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->from_file_table());
    EXPECT_EQ(index_paths(*fallback), find_paths(dir.path()));

    auto records = walk_volume_records(dir.path(), cancel);
    ASSERT_TRUE(records);
    for (const MftRecord& r : *records) {
        if (r.name == "deep.txt") {
            EXPECT_EQ(r.size, 5u);
        }
        if (r.name == "link to a") {
            EXPECT_FALSE(r.is_dir);
        }
        if (r.name == "empty dir") {
            EXPECT_TRUE(r.is_dir);
        }
    }
    std::atomic<bool> stop{true};
    EXPECT_EQ(walk_volume_records(dir.path(), stop).error().message, "cancelled");
    EXPECT_FALSE(load_volume_index({dir / "missing", "", false}, cancel));
}

class VolumeLoaderExt4 : public testing::MountedVolumeTest {
protected:
    VolumeLoaderExt4() : MountedVolumeTest("ext4") {}
};

TEST_F(VolumeLoaderExt4, WalkDoesNotEnterAnInnerMount) {
    auto& ext4 = fresh_volume(32 << 20);
    ASSERT_TRUE(ext4.mounted());
    const std::string m = ext4.mount_point();
    fill_tree(m);
    std::string inner = m + "/inner";
    ::mkdir(inner.c_str(), 0755);
    ASSERT_EQ(::mount("tmpfs", inner.c_str(), "tmpfs", 0, "size=1m"), 0);
    testing::run_argv({"touch", inner + "/not indexed"});

    std::atomic<bool> cancel{false};
    auto volume = load_volume_index({m, ext4.image(), false}, cancel);
    ::umount2(inner.c_str(), MNT_DETACH);
    ASSERT_TRUE(volume);
    auto paths = index_paths(*volume);
    EXPECT_NE(std::find(paths.begin(), paths.end(), inner), paths.end());
    EXPECT_EQ(std::find(paths.begin(), paths.end(), inner + "/not indexed"), paths.end());
    EXPECT_EQ(paths, find_paths(m));
}

class VolumeLoaderNtfs : public testing::MountedVolumeTest {
protected:
    VolumeLoaderNtfs() : MountedVolumeTest("ntfs") {}
};

TEST_F(VolumeLoaderNtfs, ReadsTheFileTableFromTheSourceOrTheMount) {
    auto& ntfs = fresh_volume(16 << 20);
    ASSERT_TRUE(ntfs.mounted());
    fill_tree(ntfs.mount_point());
    ::sync();
    std::atomic<bool> cancel{false};
    auto read = load_volume_index({ntfs.mount_point(), ntfs.image(), true}, cancel);
    // ntfs-3g opens "$MFT" by name, so an unreadable source still gives the file table.
    auto through_mount = load_volume_index({ntfs.mount_point(), dir_ / "unreadable", true}, cancel);
    ASSERT_TRUE(read && through_mount);
    EXPECT_TRUE(read->from_file_table());
    EXPECT_TRUE(through_mount->from_file_table());
    auto from_table = index_paths(*read);
    std::erase_if(from_table, [&](const std::string& p) {
        return p.starts_with(ntfs.mount_point() + "/$") || p == ntfs.mount_point() + "/.";
    });
    EXPECT_EQ(from_table, find_paths(ntfs.mount_point()));
    EXPECT_EQ(index_paths(*through_mount), index_paths(*read));
}

}  // namespace
}  // namespace tovimar
