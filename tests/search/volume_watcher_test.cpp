/*
 * Checks that file changes on real volumes reach the in-memory index. A change source is opened on
 * a mount, the volume is loaded into a SharedIndex, and a watcher thread applies the source's
 * events to it while the test runs shell commands on the same mount. After each command the test
 * polls the index under its shared lock until the expected paths have appeared or gone. The last
 * test leaves the index out and reads the events of an inotify source directly.
 */
#include "search/volume_watcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/threads.h"
#include "search/volume_loader.h"
#include "support/mounted_volume_test.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using namespace std::chrono_literals;

// Rebuilds the path of each record in use and compares it whole, mount point included, so renaming
// a folder must change the result for everything below it. The shared lock is held for one lookup,
// which lets the watcher write between lookups. The index state must be set and hold a volume
// first.
bool has_path(const SharedIndex& index, const std::string& path) {
    std::shared_lock lock(index.lock);
    const IndexedVolume& v = index.state->volumes[0];
    for (uint32_t r = 0; r < v.record_count(); ++r) {
        if (v.in_use(r) && volume_entry_path(v, r) == path) return true;
    }
    return false;
}

// Waits for the watcher to bring the index to the wanted picture (bounded, so a broken watcher
// fails instead of hanging).
bool settles(const SharedIndex& index, const std::vector<std::string>& present,
             const std::vector<std::string>& absent) {
    // The sleep sits in the loop's step, so a picture that is already right returns at once. Each
    // lookup locks by itself, so one pass isn't a single snapshot of the index.
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
        bool ok = true;
        for (auto& p : present) ok = ok && has_path(index, p);
        for (auto& p : absent) ok = ok && !has_path(index, p);
        if (ok) return true;
    }
    return false;
}

// With sh -c, the first argument after the script becomes $0 and the next $1, so scripts start in
// the mount and reach the outside folder as "$1" without the paths being pasted into the text. A
// failed ASSERT leaves only this helper; the caller carries on.
void sh(const std::string& script, const std::string& m, const std::string& outside) {
    ASSERT_EQ(testing::run_argv({"sh", "-c", "cd \"$0\" && " + script, m, outside}), 0) << script;
}

// Runs the changes of a folder-tree volume through a watcher and checks the index after each.
void run_watcher_cases(const std::string& m, bool ntfs, const std::string& device,
                       const char* want_kind) {
    testing::TempDir outside;
    // Opened before the volume is loaded, so that no gap lies between the loaded picture and the
    // first change that can be reported.
    auto source = open_change_source(m, {});
    ASSERT_TRUE(source);
    EXPECT_STREQ((*source)->kind(), want_kind);
    std::atomic<bool> cancel{false};
    SharedIndex index;
    auto volume = load_volume_index({m, device, ntfs}, cancel);
    ASSERT_TRUE(volume);
    index.state = IndexState{};
    // The count has to be read before the volume is moved into the state on the next line.
    index.state->total_in_use = volume->in_use_count();
    index.state->volumes.push_back(std::move(*volume));
    std::atomic<bool> stop{false};
    // The thread works on this function's locals by reference, so it must be joined before they
    // go. From here to the join only EXPECT checks are used: an early return would destroy a
    // joinable std::thread, which ends the process.
    std::thread watcher =
        spawn_named_thread("usn-watch-0", [&] { follow_volume_changes(index, 0, **source, stop); });

    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Order matters, as each script works on what the earlier ones left: d/inner becomes
    // d/Renamed, then e/moved, then f/moved when e is renamed, and the last case removes f. The
    // folder moved in comes from the temp folder, outside the mounted volume.
    const Case cases[] = {
        {"touch", "touch 'new file'", {m + "/new file"}, {}},
        {"mkdir then a file inside", "mkdir d && touch d/inner", {m + "/d", m + "/d/inner"}, {}},
        {"rm", "rm 'new file'", {}, {m + "/new file"}},
        {"mv within a folder", "mv d/inner d/Renamed", {m + "/d/Renamed"}, {m + "/d/inner"}},
        {"mv across folders",
         "mkdir e && mv d/Renamed e/moved",
         {m + "/e/moved"},
         {m + "/d/Renamed"}},
        {"folder renamed, then a file in it",
         "mv e f && touch f/later",
         {m + "/f/moved", m + "/f/later"},
         {m + "/e/moved"}},
        {"a folder moved in",
         "mkdir -p \"$1/in/sub\" && touch \"$1/in/sub/x\" && mv \"$1/in\" brought",
         {m + "/brought", m + "/brought/sub", m + "/brought/sub/x"},
         {}},
        {"rm -r", "rm -r f", {}, {m + "/f/moved", m + "/f"}},
    };
    for (const Case& c : cases) {
        sh(c.script, m, outside.path());
        EXPECT_TRUE(settles(index, c.present, c.absent)) << c.what;
    }
    stop = true;
    watcher.join();
    std::shared_lock lock(index.lock);
    // The total is kept as a number of its own while changes are applied. Comparing it with a
    // count taken from the records shows whether an entry was added or removed without the total
    // following.
    EXPECT_EQ(index.state->total_in_use, index.state->volumes[0].in_use_count());
}

class VolumeWatcherNtfs : public testing::MountedVolumeTest {
protected:
    VolumeWatcherNtfs() : MountedVolumeTest("ntfs") {}
};

TEST_F(VolumeWatcherNtfs, FollowsAnNtfs3gMountWithInotify) {
    auto& ntfs = fresh_volume(16 << 20);
    ASSERT_TRUE(ntfs.mounted());
    run_watcher_cases(ntfs.mount_point(), true, ntfs.image(), "inotify");
}

class VolumeWatcherExt4 : public testing::MountedVolumeTest {
protected:
    VolumeWatcherExt4() : MountedVolumeTest("ext4") {}
};

TEST_F(VolumeWatcherExt4, FollowsAnExt4VolumeWithFanotify) {
    auto& ext4 = fresh_volume(32 << 20);
    ASSERT_TRUE(ext4.mounted());
    run_watcher_cases(ext4.mount_point(), false, ext4.image(), "fanotify");
}

TEST(VolumeWatcherInotify, FollowsAWalkedFolder) {
    testing::TempDir dir;
    ::mkdir((dir / "root").c_str(), 0755);
    // A plain folder on the temp file system: inotify when fanotify is refused for it.
    auto source = open_inotify_source(dir / "root", {});
    ASSERT_TRUE(source);
    // An inotify watch covers one directory, not its subtree, so b and c may be made before their
    // parent is watched. The test still demands that c is reported.
    testing::run_argv({"mkdir", "-p", dir / "root/a/b"});
    testing::run_argv({"touch", dir / "root/a/b/c"});
    std::vector<FsEvent> events;
    // How events are split into batches depends on timing, so they are gathered over at most 20
    // calls, stopping once there are three.
    for (int i = 0; i < 20 && events.size() < 3; ++i) {
        auto batch = (*source)->next_batch(100);
        ASSERT_TRUE(batch);
        events.insert(events.end(), batch->begin(), batch->end());
    }
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].kind, FsEvent::Kind::Created);
    EXPECT_EQ(events[0].name, "a");
    EXPECT_TRUE(events[0].is_dir);
    bool saw_c = false;
    // Folders are given relative to the watched root. Only the first event has a fixed place; c
    // may come anywhere in the list.
    for (const FsEvent& e : events) saw_c |= e.folder == "a/b" && e.name == "c";
    EXPECT_TRUE(saw_c);
}

}  // namespace
}  // namespace tovimar
