/*
 * Drives the disk scan jobs both directly, with a callback that collects messages, and through
 * their threads, which hand results over a channel. A made-up mount table turns a temporary folder
 * into a drive, so the direct scans don't depend on the machine's disks. Whether a scan succeeds,
 * fails or is cancelled, its last message is Finished.
 */
#include "preview/disk_scan_jobs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;
using Kind = ScanMessage::Kind;

// A mount table in which `point` is an ext4 drive.
MountSources drive_at(const std::string& point) {
    MountSources sources;
    // The second mount line makes the temporary folder a mount point of its own, which is what
    // lets it pass as a drive root.
    sources.mountinfo_text = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                             "2 1 8:2 / " + point + " rw - ext4 /dev/sdb1 rw\n";
    sources.by_label_dir = "/nonexistent-by-label";
    return sources;
}

std::vector<ScanMessage> scan(const std::string& root_text, const std::atomic<bool>& cancel,
                              const MountSources& mounts) {
    std::vector<ScanMessage> messages;
    run_disk_scan(root_text, cancel, [&](ScanMessage m) { messages.push_back(std::move(m)); },
                  mounts);
    return messages;
}

TEST(DiskScanJobs, BlankedRootWithSlashScansItsDrive) {
    TempDir dir;
    dir.write("a/one.bin", std::string(300, 'x'));
    dir.write("two.bin", std::string(20, 'x'));
    std::atomic<bool> cancel{false};
    // The blanks are trimmed and the slash is accepted; the resulting tree has the slash in its
    // path but not in its name.
    const auto messages = scan("  " + dir.path() + "/ ", cancel, drive_at(dir.path()));
    ASSERT_GE(messages.size(), 3u);  // the first tree, the final one, Finished
    EXPECT_EQ(messages.back().kind, Kind::Finished);
    // Finished comes last, so the final tree is the message before it; its apparent size is 300 +
    // 20 = 320.
    const ScanMessage& last_tree = messages[messages.size() - 2];
    ASSERT_EQ(last_tree.kind, Kind::Tree);
    EXPECT_EQ(last_tree.result.tree.path, dir.path() + "/");
    EXPECT_EQ(last_tree.result.tree.name, dir.path());
    EXPECT_EQ(last_tree.result.tree.apparent, 320u);
    EXPECT_EQ(last_tree.result.files, 2u);
}

TEST(DiskScanJobs, FailuresSendAStatusThenFinished) {
    TempDir dir;
    const MountSources mounts = drive_at(dir.path());
    struct Case {
        std::string root;
        bool cancelled;
        std::string status;
    };
    // A folder below the mount point is refused just like an unknown path. The third root is a
    // valid drive, so only the flag, set before the scan starts, stops it.
    for (const Case& c : {
             Case{dir.path() + "/a", false, "unrecognized drive letter: " + dir.path() + "/a"},
             Case{"/nowhere", false, "unrecognized drive letter: /nowhere"},
             Case{dir.path(), true, "cancelled"},
         }) {
        std::atomic<bool> cancel{c.cancelled};
        const auto messages = scan(c.root, cancel, mounts);
        ASSERT_EQ(messages.size(), 2u) << c.root;
        EXPECT_EQ(messages[0].kind, Kind::Status);
        EXPECT_EQ(messages[0].status, c.status);
        EXPECT_EQ(messages[1].kind, Kind::Finished);
    }
}

TEST(DiskScanJobs, CancelledResultsAreDropped) {
    std::vector<ScanMessage> sent;
    const ScanSend send = [&](ScanMessage m) { sent.push_back(std::move(m)); };
    std::atomic<bool> cancel{true};
    deliver_scan_subtree(cancel, DiskScanResult{}, send);
    EXPECT_TRUE(sent.empty());
    cancel = false;
    // Even an empty result is sent once the flag is clear, so it was the flag alone that held back
    // the first one.
    deliver_scan_subtree(cancel, DiskScanResult{}, send);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, Kind::Tree);
}

TEST(DiskScanJobs, ThreadClosesItsChannelAfterFinished) {
    auto cancel = std::make_shared<std::atomic<bool>>(true);
    // With the flag already set, "/" is not really scanned. The loop below ends only when recv
    // gives nothing, which shows that the channel closes.
    auto channel = start_disk_scan_thread("/", cancel);
    std::vector<Kind> kinds;
    while (auto message = channel->recv()) kinds.push_back(message->kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Status, Kind::Finished}));

    TempDir dir;
    dir.write("x", "12345");
    auto expand = start_folder_expand_thread(dir.path(), cancel);
    // The outer optional tells whether a message came, the inner one whether it holds a result.
    // Receiving before the flag is cleared keeps the first job from seeing the change.
    auto got = expand->recv();
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got);  // cancelled first: no result
    *cancel = false;
    expand = start_folder_expand_thread(dir.path(), cancel);
    got = expand->recv();
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->apparent, 5u);
}

}  // namespace
}  // namespace tovimar
