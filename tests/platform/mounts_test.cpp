/*
 * Checks which mounts count as drives, how they are labelled, which drive holds a path and how
 * free space is cached. Most tests feed mountinfo text through MountSources, whose is_folder and
 * by_label_dir replace the real file system; a few run against the machine itself and compare with
 * statvfs or the stat command. Free space is tested through CountingCache, which supplies
 * FreeSpaceCache with a clock, a query, a drive list and a background runner that the test
 * controls. Throughout, network mounts must not be touched, since a lost server would block the
 * caller.
 */
#include "platform/mounts.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/process.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// One line of mountinfo. The number of optional fields, here shared:1, can vary, which is why a
// lone dash separates them from the type and the source.
std::string line(int id, const std::string& point, const std::string& type,
                 const std::string& source) {
    return std::to_string(id) + " 1 8:1 / " + point + " rw,relatime shared:1 - " + type + " " +
           source + " rw\n";
}

// Sources that do not depend on the machine: all paths but one pass for folders, and the label
// folder does not exist, so no labels turn up.
MountSources fixture(std::string text) {
    MountSources sources;
    sources.mountinfo_text = std::move(text);
    sources.is_folder = [](const std::string& path) { return path != "/mnt/bound-file"; };
    sources.by_label_dir = "/nonexistent-by-label";
    return sources;
}

TEST(MountsDrives, KeepsDriveTypesRootFirstThenByteOrder) {
    // The last mount on a point is the visible one: /mnt/twice ends as tmpfs and is dropped,
    // /mnt/again ends as btrfs and stays. A plain fuse mount counts when its source is a path, as
    // with disk.img, but not with gvfsd-fuse. The root stays although overlay is no drive type
    // elsewhere, and it stands last in the text to show that the order is made, not inherited.
    const std::string text =
        line(20, "/proc", "proc", "proc") + line(21, "/tmp", "tmpfs", "tmpfs") +
        line(22, "/snap/core/1", "squashfs", "/dev/loop0") +
        line(23, "/mnt/b", "ext4", "/dev/sdb1") + line(24, "/mnt/My\\040Disk", "xfs", "/dev/sdc1") +
        line(25, "/net/share", "nfs", "server:/export") +
        line(26, "/home/u/remote", "fuse.sshfs", "u@host:") +
        line(27, "/mnt/A", "vfat", "/dev/sdd1") + line(28, "/mnt/twice", "ext4", "/dev/sde1") +
        line(29, "/mnt/twice", "tmpfs", "tmpfs") + line(30, "/mnt/again", "tmpfs", "tmpfs") +
        line(31, "/mnt/again", "btrfs", "/dev/sdf1") +
        line(32, "/mnt/image", "fuse", "/srv/disk.img") +
        line(33, "/mnt/gvfs", "fuse", "gvfsd-fuse") +
        line(34, "/run/user/1000/doc", "fuse.portal", "portal") +
        line(35, "/mnt/bound-file", "ext4", "/dev/sdg1") +
        line(36, "/mnt/nfs4", "nfs4", "server:/x") + line(1, "/", "overlay", "overlay");
    const auto drives = list_drive_mounts(fixture(text));
    std::vector<std::string> points;
    for (const auto& drive : drives) points.push_back(drive.mount_point);
    // Byte order puts capitals before small letters, so /mnt/A and /mnt/My Disk come before
    // /mnt/again.
    EXPECT_EQ(points, (std::vector<std::string>{"/", "/home/u/remote", "/mnt/A", "/mnt/My Disk",
                                                "/mnt/again", "/mnt/b", "/mnt/image", "/mnt/nfs4",
                                                "/net/share"}));
    EXPECT_EQ(drives[0].fs_type, "overlay");
    std::set<std::string> remote;
    for (const auto& drive : drives) {
        if (drive.remote) remote.insert(drive.mount_point);
    }
    EXPECT_EQ(remote, (std::set<std::string>{"/home/u/remote", "/mnt/nfs4", "/net/share"}));
    EXPECT_EQ(list_drive_roots(fixture(text)), points);
}

// A stopped FUSE daemon or a lost server would hang the stat, and with it every navigation
// that asks which drive holds a path.
TEST(MountsDrives, NetworkAndFuseMountPointsAreNeverStatted) {
    auto sources = fixture(
        line(1, "/", "ext4", "/dev/sda1") + line(2, "/mnt/b", "ext4", "/dev/sdb1") +
        line(3, "/net/share", "nfs", "server:/export") +
        line(4, "/home/u/remote", "fuse.sshfs", "u@host:") +
        line(5, "/mnt/ntfs", "fuseblk", "/dev/sdc1") + line(6, "/mnt/image", "fuse", "/srv/a.img"));
    std::vector<std::string> statted;
    // Records what would have been looked up. It holds statted by reference, so the list has to
    // outlive the call below.
    sources.is_folder = [&statted](const std::string& path) {
        statted.push_back(path);
        return true;
    };
    EXPECT_EQ(list_drive_mounts(sources).size(), 6u);
    // Six drives are listed but just one is looked up: the root needs no check, and fuseblk is
    // treated like the network and fuse types.
    EXPECT_EQ(statted, std::vector<std::string>{"/mnt/b"});
}

TEST(MountsDrives, EscapesInMountPointsAndSourcesAreDecoded) {
    // The escapes are octal: 011 is a tab, 012 a newline, 134 a backslash and 040 a space. Left
    // undecoded, the path would name nothing on disk.
    const auto drives = list_drive_mounts(
        fixture(line(1, "/", "ext4", "/dev/sda1") +
                line(2, "/mnt/a\\011b\\012c\\134d", "ext4", "/dev/disk\\040one")));
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[1].mount_point, "/mnt/a\tb\nc\\d");
    EXPECT_EQ(drives[1].source, "/dev/disk one");
}

TEST(MountsDrives, NothingReadableGivesRootAlone) {
    // Empty text, words without the fields and a line that is too short are all skipped, and the
    // root is supplied anyway so that the list is not empty.
    for (const std::string text : {"", "garbage without fields\n", "1 2 3\n"}) {
        EXPECT_EQ(list_drive_roots(fixture(text)), std::vector<std::string>{"/"}) << text;
    }
}

TEST(MountsDrives, RealSystemListsRootFirstAndOnlyDriveTypes) {
    const auto drives = list_drive_mounts();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0].mount_point, "/");
    const std::set<std::string> allowed = {"ext2",  "ext3",    "ext4", "xfs",     "btrfs",
                                           "f2fs",  "zfs",     "vfat", "exfat",   "ntfs",
                                           "ntfs3", "iso9660", "udf",  "fuseblk", "fuse",
                                           "nfs",   "nfs4",    "cifs", "smb3",    "fuse.sshfs"};
    // Starts at 1 because the root is kept whatever its type, for example overlay in a container.
    for (size_t i = 1; i < drives.size(); ++i) {
        EXPECT_TRUE(allowed.count(drives[i].fs_type)) << drives[i].fs_type;
        // The strict comparison also rules out two entries for the same mount point.
        if (i >= 2) {
            EXPECT_LT(drives[i - 1].mount_point, drives[i].mount_point);
        }
    }
    const auto volumes = list_volumes();
    ASSERT_EQ(volumes.size(), drives.size());
    EXPECT_EQ(volumes[0].root, "/");
}

TEST(MountsVolumes, LabelComesFromTheByLabelLinkToTheSource) {
    TempDir dir;
    const std::string device = dir.write("dev/sdb1", "");
    const std::string other = dir.write("dev/sdc1", "");
    std::filesystem::create_directories(dir / "by-label");
    // The link name carries spaces as \x20. The one at the end of the label is trimmed, so the
    // display reads Data Disk. The target is relative to the label folder, not to the working
    // directory.
    std::filesystem::create_symlink("../dev/sdb1", dir / "by-label/Data\\x20Disk\\x20");
    std::filesystem::create_symlink("../dev/sdc1", dir / "by-label/Other");
    // The four lines give a device that does not exist, one with a label, one without a link, and
    // a network mount whose source happens to be a labelled device and which must still show no
    // label.
    auto sources =
        fixture(line(1, "/", "ext4", dir / "dev/missing") + line(2, "/mnt/data", "ext4", device) +
                line(3, "/mnt/plain", "ext4", dir / "dev/sdz9") + line(4, "/net/x", "nfs", other));
    sources.by_label_dir = dir / "by-label";
    const auto volumes = list_volumes(sources);
    ASSERT_EQ(volumes.size(), 4u);
    EXPECT_EQ(volumes[0].display, "/");
    EXPECT_EQ(volumes[1].root, "/mnt/data");
    EXPECT_EQ(volumes[1].display, "/mnt/data Data Disk");
    EXPECT_EQ(volumes[2].display, "/mnt/plain");
    EXPECT_EQ(volumes[3].display, "/net/x");
}

TEST(MountsPaths, DriveRootPathAndHoldingDrive) {
    const auto sources =
        fixture(line(1, "/", "ext4", "/dev/sda1") + line(2, "/mnt/data", "ext4", "/dev/sdb1") +
                line(3, "/mnt/data/inner", "ext4", "/dev/sdc1"));
    // A slash is added only when the text is a mount point itself; anything else comes back
    // unchanged, including a different case or a mere prefix such as /mnt/dat.
    const std::pair<std::string, std::string> roots[] = {
        {"/", "/"},
        {"/mnt/data", "/mnt/data/"},
        {"/mnt/data/", "/mnt/data/"},
        {"/mnt/data/x", "/mnt/data/x"},
        {"/mnt/dat", "/mnt/dat"},
        {"/MNT/DATA", "/MNT/DATA"},
    };
    for (const auto& [text, expected] : roots) {
        EXPECT_EQ(drive_root_path(text, sources), expected) << text;
    }
    // The deepest mount wins, so inner/z belongs to inner and not to data. Whole components are
    // compared, so /mnt/database falls to the root.
    const std::pair<std::string, std::string> holders[] = {
        {"/mnt/data/x/y", "/mnt/data"},
        {"/mnt/database", "/"},
        {"/mnt/data", "/mnt/data"},
        {"/mnt/data/inner/z", "/mnt/data/inner"},
        {"/", "/"},
        {"/MNT/DATA/x", "/"},
    };
    for (const auto& [path, expected] : holders) {
        const auto drive = drive_holding_path(path, sources);
        ASSERT_TRUE(drive) << path;
        EXPECT_EQ(drive->mount_point, expected) << path;
    }
    // Even the root does not hold a path that does not start with a slash.
    EXPECT_FALSE(drive_holding_path("relative/path", sources));
}

TEST(MountsFreeSpace, RootMatchesStatvfs) {
    struct statvfs vfs {};
    ASSERT_EQ(::statvfs("/", &vfs), 0);
    for (const char* root : {"/", "//"}) {
        const auto space = disk_free_space(root);
        ASSERT_TRUE(space) << root;
        // f_blocks counts in units of f_frsize, and the widening before the product keeps large
        // disks from overflowing where the fields are narrower.
        EXPECT_EQ(space->total, static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize);
        // Other processes write to "/" meanwhile; the cache holds one reading for both forms.
        EXPECT_EQ(space->free, disk_free_space("/")->free);
    }
}

TEST(MountsFreeSpace, RootTotalMatchesStatOfTheFileSystem) {
    ProcessSpec spec;
    // %b is the number of blocks and %S the fundamental block size, so the product is the same
    // total as statvfs gives, reached through another program.
    spec.argv = {"stat", "-f", "-c", "%b %S", "/"};
    const auto out = run_process(spec);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->exit_code, 0);
    uint64_t blocks = 0;
    uint64_t block_size = 0;
    ASSERT_EQ(std::sscanf(out->out.c_str(), "%" SCNu64 " %" SCNu64, &blocks, &block_size), 2);
    const auto space = disk_free_space("/");
    ASSERT_TRUE(space);
    EXPECT_EQ(space->total, blocks * block_size);
}

// Fakes for the hooks of FreeSpaceCache. Time moves only when a test changes now, and background
// jobs are stored until a test runs them.
struct CountingCache {
    FreeSpaceCache::Clock::time_point now{};
    std::vector<std::string> queried;
    std::vector<std::function<void()>> background;
    std::vector<DriveMount> drives = {{"/", "/dev/sda1", "ext4", false},
                                      {"/mnt/data", "/dev/sdb1", "ext4", false},
                                      {"/net/share", "server:/x", "nfs", true}};

    // The hooks keep a pointer to this object, so it must outlive the cache and must not move; the
    // tests declare it first.
    FreeSpaceCache make() {
        FreeSpaceCache::Hooks hooks;
        hooks.now = [this] { return now; };
        hooks.query = [this](const std::string& root) -> std::optional<DiskSpace> {
            queried.push_back(root);
            // The total grows with each query, 1001 and then 1002, so a new reading can be told
            // from a cached one.
            return DiskSpace{1000 + queried.size(), 10};
        };
        hooks.drives = [this] { return drives; };
        hooks.run_in_background = [this](std::function<void()> job) {
            background.push_back(std::move(job));
        };
        return FreeSpaceCache(hooks);
    }
};

TEST(MountsFreeSpace, CachedForFifteenSecondsKeyedByMountPoint) {
    CountingCache fake;
    auto cache = fake.make();
    const auto first = cache.get("/mnt/data/");
    ASSERT_TRUE(first);
    // One call reads all local drives at once, not just the one asked for, and the trailing slash
    // is dropped from the key.
    EXPECT_EQ(fake.queried, (std::vector<std::string>{"/", "/mnt/data"}));
    fake.now += std::chrono::seconds(14);
    EXPECT_EQ(cache.get("/mnt/data")->total, first->total);
    EXPECT_TRUE(cache.get("/"));
    // None of these is a local mount point. They get no answer and must not cause a query either,
    // so the count stays at 2.
    for (const char* nothing : {"/mnt/data/sub", "/usr", "/MNT/DATA", "/net/share", ""}) {
        EXPECT_FALSE(cache.get(nothing)) << nothing;
    }
    EXPECT_EQ(fake.queried.size(), 2u);
    // Exactly 15 seconds after the reading it is too old, and both local drives are read again: 2
    // + 2 makes 4 queries, and the total of /mnt/data moves from 1002 to 1004.
    fake.now += std::chrono::seconds(1);
    EXPECT_NE(cache.get("/mnt/data")->total, first->total);
    EXPECT_EQ(fake.queried.size(), 4u);
    for (const auto& root : fake.queried) EXPECT_NE(root, "/net/share");
}

TEST(MountsFreeSpace, WithoutWaitingAnswersFromCacheAndRefreshesInBackground) {
    CountingCache fake;
    auto cache = fake.make();
    // With nothing cached the call answers empty and queues a refresh instead of querying on the
    // caller's thread.
    EXPECT_FALSE(cache.get_without_waiting("/"));
    EXPECT_FALSE(cache.get_without_waiting("/"));
    ASSERT_EQ(fake.background.size(), 1u);  // one refresh at a time
    EXPECT_TRUE(fake.queried.empty());
    // Runs the stored job by hand, which fills the cache; the next call then finds a fresh value
    // and queues nothing.
    fake.background[0]();
    EXPECT_TRUE(cache.get_without_waiting("/"));
    EXPECT_EQ(fake.background.size(), 1u);
    fake.now += std::chrono::seconds(20);
    EXPECT_TRUE(cache.get_without_waiting("/"));  // stale answer while the refresh runs
    EXPECT_EQ(fake.background.size(), 2u);
    // The second refresh is queued but not run, so the two queries of the first are still the only
    // ones.
    EXPECT_EQ(fake.queried.size(), 2u);
}

}  // namespace
}  // namespace tovimar
