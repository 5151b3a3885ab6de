/*
 * Checks how the size of a folder is summed and when a pane asks for that sum. The walk tests run
 * folder_bytes_walk on real temporary folders. The pane tests use SizeHarness, which records each
 * request, and pass in every time by hand, so nothing waits. There a start may issue a walk, and a
 * total counts only if it answers the walk the pane is still waiting for.
 */
#include "pane/folder_size.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <limits>
#include <string>
#include <vector>

#include "platform/folder_bytes_walk.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

// Uses a cancel flag that stays false, so only the cap can cut the walk short.
uint64_t walk(const std::string& root, uint64_t cap = kFolderBytesEntryCap) {
    std::atomic<bool> cancel{false};
    return folder_bytes_walk(root, cancel, cap);
}

TEST(FolderBytesWalk, SumsFilesBelowAndSkipsLinksAndUnreadableFolders) {
    TempDir outside;
    outside.write("big.bin", std::string(1000, 'b'));
    TempDir root;
    root.write("a.txt", "12345");
    root.write("sub/deeper/b.txt", "1234567890");
    ::mkdir((root / "empty").c_str(), 0755);
    ASSERT_EQ(::symlink(outside.path().c_str(), (root / "link-to-folder").c_str()), 0);
    ASSERT_EQ(::symlink((outside / "big.bin").c_str(), (root / "link-to-file").c_str()), 0);
    // The files in the tree give 5 + 10 = 15. Following either link would add the 1000 bytes of
    // big.bin.
    EXPECT_EQ(walk(root.path()), 15u);
    EXPECT_EQ(walk(root / "missing"), 0u);
}

TEST(FolderBytesWalk, TheSumSaturates) {
    struct stat shm {};
    if (::stat("/dev/shm", &shm) != 0) GTEST_SKIP() << "no /dev/shm";
    TempDir root("/dev/shm");
    const off_t huge = std::numeric_limits<off_t>::max();
    // Two files of 2^63 - 1 bytes add up to 2^64 - 2, which still fits; the third would wrap
    // around, so the sum has to stop at the maximum. Setting the length with ftruncate writes no
    // data.
    for (const char* name : {"s1", "s2", "s3"}) {
        const int fd = ::open((root / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        if (::ftruncate(fd, huge) != 0) {
            ::close(fd);
            GTEST_SKIP() << "this file system refuses sparse files of 2^63 - 1 bytes";
        }
        ::close(fd);
    }
    EXPECT_EQ(walk(root.path()), std::numeric_limits<uint64_t>::max());
}

TEST(FolderBytesWalk, TheEntryCapAndTheCancelFlagStopIt) {
    TempDir root;
    for (int i = 0; i < 10; ++i) root.write("f" + std::to_string(i), "x");
    // With one byte per file the sum equals the number of files counted. A cap of 10 for 10 files
    // leaves none out.
    EXPECT_EQ(walk(root.path(), 5), 5u);
    EXPECT_EQ(walk(root.path(), 10), 10u);
    std::atomic<bool> cancelled{true};
    EXPECT_EQ(folder_bytes_walk(root.path(), cancelled), 0u);
}

TEST(FolderBytesWalk, AMountInsideIsNotEntered) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    TempDir root;
    root.write("own.txt", "123");
    const std::string mount_point = root / "mounted";
    ::mkdir(mount_point.c_str(), 0755);
    if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    {
        // The inner scope ends the life of this folder before the mount is detached.
        TempDir inside(mount_point);
        inside.write("theirs.txt", std::string(500, 't'));
        // Only own.txt counts, 3 bytes; the 500 bytes on the tmpfs are left out.
        EXPECT_EQ(walk(root.path()), 3u);
        EXPECT_EQ(walk(mount_point), 500u);  // started on it, it is walked
    }
    ::umount2(mount_point.c_str(), MNT_DETACH);
}

// A pane whose walks are recorded instead of run.
struct SizeHarness {
    TempDir dir;
    MidColumnPanel pane =
        new_mid_column_panel("mid-left", std::make_shared<PaneSelection>(), {}, {"/"});
    std::vector<FolderSizeRequest> walks;
    PaneClock::time_point t0 = PaneClock::now();

    SizeHarness() {
        // The lambda holds this, so a harness must stay where it was built and not be copied or
        // moved.
        pane.jobs.folder_size = [this](FolderSizeRequest request) { walks.push_back(request); };
        show(dir.path() + "/");
    }
    void show(const std::string& location) { pane.location.current_location = location; }
    // Answers a recorded walk under its own generation and task, which lets the pane tell a late
    // total from the awaited one.
    void finish(const FolderSizeRequest& walk, uint64_t bytes, PaneClock::time_point at) {
        apply_folder_size_total(pane, {walk.pane_id, walk.generation, walk.task, bytes}, at);
    }
};

TEST(FolderSize, ARunningWalkIsKeptAndARecentOneNotRepeated) {
    SizeHarness h;
    start_folder_size(h.pane, h.t0);
    ASSERT_EQ(h.walks.size(), 1u);
    EXPECT_TRUE(folder_size_computing(h.pane));
    start_folder_size(h.pane, h.t0 + 1s);  // a refresh while it runs keeps it
    EXPECT_EQ(h.walks.size(), 1u);
    EXPECT_FALSE(h.walks[0].cancel->load());

    h.finish(h.walks[0], 4096, h.t0 + 2s);
    EXPECT_EQ(h.pane.work.folder_bytes, 4096u);
    EXPECT_FALSE(folder_size_computing(h.pane));
    // The result came at 2 s, so 31 s is 29 s later and too soon. At 32 s exactly 30 s have
    // passed, and that is enough for a new walk.
    start_folder_size(h.pane, h.t0 + 31s);  // within 30 s of the result
    EXPECT_EQ(h.walks.size(), 1u);
    start_folder_size(h.pane, h.t0 + 32s);
    EXPECT_EQ(h.walks.size(), 2u);
}

TEST(FolderSize, NavigatingCancelsTheWalkAndItsLateTotalIsDropped) {
    SizeHarness h;
    start_folder_size(h.pane, h.t0);
    h.show(h.dir.path() + "/other/");
    // It is this start that notices the changed folder: it cancels the old walk and asks for a new
    // one.
    start_folder_size(h.pane, h.t0 + 1s);
    ASSERT_EQ(h.walks.size(), 2u);
    // The recorded request is a copy, yet it sees the cancel, because the flag is held through a
    // pointer shared with the pane.
    EXPECT_TRUE(h.walks[0].cancel->load());
    EXPECT_FALSE(h.walks[1].cancel->load());
    EXPECT_EQ(h.walks[1].folder, h.dir.path() + "/other/");

    h.finish(h.walks[0], 999, h.t0 + 2s);
    // The late total must neither be stored nor end the wait for the second walk.
    EXPECT_EQ(h.pane.work.folder_bytes, 0u);
    EXPECT_TRUE(folder_size_computing(h.pane));
    h.finish(h.walks[1], 7, h.t0 + 2s);
    EXPECT_EQ(h.pane.work.folder_bytes, 7u);
}

TEST(FolderSize, OnlyLocalFoldersAndOnlyTheShownFolderComputes) {
    SizeHarness h;
    h.pane.location.source = RemoteFolderSource{};
    start_folder_size(h.pane, h.t0);
    EXPECT_TRUE(h.walks.empty());

    SizeHarness local;
    start_folder_size(local.pane, local.t0);
    local.show("/elsewhere/");  // shown without a start yet: that walk is not this folder's
    EXPECT_FALSE(folder_size_computing(local.pane));
}

}  // namespace
}  // namespace tovimar
