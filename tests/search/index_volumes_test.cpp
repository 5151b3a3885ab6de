/*
 * Checks which mounts are chosen for indexing and which of them are marked as NTFS. The test feeds
 * list_index_volumes a written mount table, a small fake sysfs made by add_disk and two image
 * files, then compares the list it returns entry by entry.
 */
#include "search/index_volumes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

// A fake sysfs: class/block/<name> links to a device folder with `removable`; partitions sit
// inside their disk's folder.
void add_disk(const testing::TempDir& sys, const std::string& disk, const std::string& removable,
              const std::string& partition = "") {
    // The flag is written for the whole disk only. A partition gets no `removable` file of its
    // own, so its answer has to come from the disk folder around it.
    sys.write("devices/" + disk + "/removable", removable + "\n");
    ::mkdir((sys / "class").c_str(), 0755);
    ::mkdir((sys / "class/block").c_str(), 0755);
    ::symlink((sys / "devices/" + disk).c_str(), (sys / "class/block/" + disk).c_str());
    if (!partition.empty()) {
        // The partition's link leads inside the disk's folder, so following it shows which disk it
        // belongs to: sdb1 resolves to devices/sdb/sdb1, next to the flag "1" of sdb.
        sys.write("devices/" + disk + "/" + partition + "/partition", "1\n");
        ::symlink((sys / "devices/" + disk + "/" + partition).c_str(),
                  (sys / "class/block/" + partition).c_str());
    }
}

// Left out are the removable disk, tmpfs, the two network mounts and the device sysfs does not
// know. The rest come back sorted by mount point, not in table order: "/mnt/with space" is third
// in the table and last in the result.
TEST(IndexVolumesDiscovery, OnlyFixedLocalVolumesInOrderWithNtfsToldApart) {
    testing::TempDir sys;
    testing::TempDir files;
    add_disk(sys, "sda", "0", "sda2");
    add_disk(sys, "sdb", "1", "sdb1");
    add_disk(sys, "sdc", "0", "sdc1");
    add_disk(sys, "loopfake9", "0");
    std::string boot(512, '\0');
    // An NTFS boot sector carries this eight-byte name, padded with spaces, at offset 3. The other
    // image is all zeros, so the two differ in this field alone.
    boot.replace(3, 8, "NTFS    ");
    const std::string image = files.write("ntfs image.img", boot);
    const std::string plain = files.write("plain.img", std::string(512, '\0'));
    // The mount table writes a space as \040, since spaces part its fields. The expected source is
    // the unescaped path, so decoding is checked for the source as well as for the mount point.
    std::string escaped_image = image;
    escaped_image.replace(escaped_image.find(' '), 1, "\\040");

    const std::string mountinfo =
        "21 1 0:20 / / rw - overlay overlay rw\n"
        "22 21 8:2 / /home rw - ext4 /dev/sda2 rw\n"
        "23 21 0:40 / /mnt/with\\040space rw - fuse " +
        escaped_image +
        " rw\n"
        "24 21 0:41 / /mnt/plain rw - fuse " +
        plain +
        " rw\n"
        "25 21 7:9 / /mnt/loop rw - fuseblk /dev/loopfake9 rw\n"
        "26 21 8:17 / /mnt/usb rw - ntfs3 /dev/sdb1 rw\n"
        "27 21 8:33 / /mnt/win rw - ntfs3 /dev/sdc1 rw\n"
        "28 21 0:30 / /tmp rw - tmpfs tmpfs rw\n"
        "29 21 0:50 / /mnt/remote rw - fuse.sshfs user@host:/ rw\n"
        "30 21 0:51 / /mnt/nfs rw - nfs4 server:/export rw\n"
        "31 21 8:99 / /mnt/unknown rw - ext4 /dev/nosuchdisk1 rw\n";
    IndexDiscovery discovery;
    discovery.mounts.mountinfo_text = mountinfo;
    // The mount points in the table need not exist on the machine running the test, so each one is
    // accepted as a folder.
    discovery.mounts.is_folder = [](const std::string&) { return true; };
    discovery.sysfs_root = sys.path();

    struct Want {
        std::string mount_point;
        std::string source;
        bool ntfs;
    };
    const Want want[] = {
        {"/", "overlay", false},
        {"/home", "/dev/sda2", false},
        {"/mnt/loop", "/dev/loopfake9", false},
        {"/mnt/plain", plain, false},
        {"/mnt/win", "/dev/sdc1", false},  // its storage cannot be read here
        {"/mnt/with space", image, true},
    };
    auto got = list_index_volumes(discovery);
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].mount_point, want[i].mount_point) << i;
        EXPECT_EQ(got[i].source, want[i].source) << i;
        EXPECT_EQ(got[i].ntfs, want[i].ntfs) << i;
    }
}

}  // namespace
}  // namespace tovimar
