/*
 * Drives a pane's upkeep with made-up watcher counts and times and checks when it refreshes by
 * itself. A tick hands fingerprint requests to a starter that only queues them; settling computes
 * each one from the real folder on disk and gives it back to the pane with a chosen time. The
 * pane's work state carries over from cycle to cycle, so the order of file changes, ticks and
 * settling decides every outcome. The last test checks the fingerprint functions without a pane.
 */
#include "pane/pane_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "pane/directory_fingerprint.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

// A pane on a folder of its own inside a temp parent; fingerprint jobs are held until `settle`
// runs them, so a test decides when values arrive. Refreshes are counted through the folder-size
// start that every local refresh makes.
struct WatchHarness {
    TempDir parent;
    std::string folder = parent / "shown";
    MidColumnPanel pane;
    std::vector<FingerprintRequest> asked;
    int refreshes = 0;
    // Tests add offsets to this one reading, so seconds pass without sleeping.
    PaneClock::time_point start = PaneClock::now();

    WatchHarness() {
        ::mkdir(folder.c_str(), 0755);
        pane = new_mid_column_panel("mid-left", std::make_shared<PaneSelection>(), {}, {"/"});
        pane.location.current_location = folder + "/";
        // Values first arrive 10 s after this moment, so the spacing between automatic refreshes
        // never holds back the first one.
        pane.work.last_auto_refresh = start;
        // The hook and the starter both keep `this`, so a harness must stay where it was built.
        pane.hooks.start_folder_size = [this](MidColumnPanel&) { ++refreshes; };
    }

    FingerprintStarter starter() {
        return [this](FingerprintRequest request) { asked.push_back(std::move(request)); };
    }

    // One upkeep cycle at `at` seconds after the start, the values arriving at once.
    void cycle(PaneWatchInput input, std::chrono::milliseconds at) {
        pane_watch_tick(pane, input, starter());
        settle(at);
    }

    void settle(std::chrono::milliseconds at) {
        // The list is emptied before the jobs run, so a second settle cannot apply the same
        // request twice.
        for (FingerprintRequest& request : std::exchange(asked, {})) {
            apply_pane_fingerprint(pane, compute_fingerprint(request), start + at);
        }
    }

    void touch(const std::string& name, const std::string& content = "x") const {
        // Mode "w" truncates a file that already exists, so touching a name again changes its
        // content without adding an entry to the folder.
        FILE* file = std::fopen((folder + "/" + name).c_str(), "w");
        std::fputs(content.c_str(), file);
        std::fclose(file);
    }
};

PaneWatchInput unwatched(uint64_t cycle) { return {.cycle = cycle}; }

// `count` is a running total, not the number of new events: repeating the same count in the next
// cycle says that nothing more was reported.
PaneWatchInput watched(uint64_t count, uint64_t cycle) {
    return {.is_left_slot = true,
            .left_running = true,
            .left_count = count,
            .is_right_slot = true,
            .watched = true,
            .cycle = cycle};
}

// The stored fingerprint starts at 0, so the first value has nothing to differ from and must not
// count as a change.
TEST(PaneWatchTick, FirstSightOnlyStores) {
    WatchHarness h;
    h.touch("a");
    h.cycle(unwatched(1), 10s);
    EXPECT_NE(h.pane.work.folder_fingerprint, 0u);
    EXPECT_EQ(h.refreshes, 0);
    h.cycle(unwatched(2), 11s);
    EXPECT_EQ(h.refreshes, 0);  // nothing changed since
}

TEST(PaneWatchTick, AFileCreatedInAWatchedFolderRefreshesOnce) {
    WatchHarness h;
    h.cycle(watched(0, 1), 10s);
    h.cycle(watched(0, 2), 10700ms);
    EXPECT_EQ(h.refreshes, 0);
    EXPECT_TRUE(h.asked.empty());  // watched and quiet: no fingerprint between the 10th cycles
    h.touch("new.txt");
    h.cycle(watched(1, 3), 11400ms);
    EXPECT_EQ(h.refreshes, 1);
    // The count stays at 1, so neither cycle reports anything new. Cycle 10 takes a fingerprint
    // all the same and has to match the value already stored.
    h.cycle(watched(1, 4), 12100ms);
    h.cycle(watched(1, 10), 16300ms);
    EXPECT_EQ(h.refreshes, 1);
}

TEST(PaneWatchTick, TenFilesWithinASecondRefreshAtMostOnceIn1500MsThenOnceMore) {
    WatchHarness h;
    h.cycle(unwatched(1), 10s);
    std::vector<std::chrono::milliseconds> refresh_times;
    for (int i = 0; i < 10; ++i) {
        h.touch("f" + std::to_string(i));
        const std::chrono::milliseconds at = 10s + std::chrono::milliseconds(100 * (i + 1));
        if (i % 5 == 4) {  // a cycle every half second
            const int before = h.refreshes;
            // Integer division gives cycle 2 at i = 4 (10.5 s) and cycle 3 at i = 9 (11 s). The
            // second comes only 500 ms after the first refresh, so its change has to wait.
            h.cycle(unwatched(2 + i / 5), at);
            if (h.refreshes > before) refresh_times.push_back(at);
        }
    }
    // No file is created from here on, so a second refresh can only come from the change held back
    // at 11 s. The times run from 11.5 s (c = 4) to 14 s (c = 9); 1500 ms after 10.5 s is 12 s,
    // reached at c = 5.
    for (int c = 4; c < 10; ++c) {
        const int before = h.refreshes;
        const std::chrono::milliseconds at = 10s + std::chrono::milliseconds(500 * (c - 1));
        h.cycle(unwatched(c), at);
        if (h.refreshes > before) refresh_times.push_back(at);
    }
    ASSERT_EQ(refresh_times.size(), 2u);
    EXPECT_GE(refresh_times[1] - refresh_times[0], kAutoRefreshSpacing);
    // A mark left standing would refresh a quiet folder again.
    EXPECT_FALSE(h.pane.work.refresh_pending);
}

TEST(PaneWatchTick, ASiblingRenamedRefreshesTheUnwatchedPane) {
    WatchHarness h;
    ::mkdir((h.parent / "sibling").c_str(), 0755);
    h.cycle(unwatched(1), 10s);
    // The shown folder itself is untouched; only an entry beside it changes, so the parent has to
    // be part of the compared value.
    ASSERT_EQ(::rename((h.parent / "sibling").c_str(), (h.parent / "renamed-sibling").c_str()), 0);
    h.cycle(unwatched(2), 11s);
    EXPECT_EQ(h.refreshes, 1);
}

TEST(PaneWatchTick, SameSizeSameSecondChangeRefreshesOnlyAWatchedPane) {
    for (const bool is_watched : {false, true}) {
        SCOPED_TRACE(is_watched ? "watched" : "unwatched");
        WatchHarness h;
        h.touch("doc.txt", "abc");
        const std::string path = h.folder + "/doc.txt";
        struct stat before {};
        ::stat(path.c_str(), &before);
        h.cycle(is_watched ? watched(0, 1) : unwatched(1), 10s);
        h.touch("doc.txt", "xyz");
        // Both old times are put back and the size is still 3 bytes, so the fingerprint comes out
        // the same. Only the watcher count, going from 0 to 1, can reveal the new content.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        h.cycle(is_watched ? watched(1, 2) : unwatched(2), 11s);
        EXPECT_EQ(h.refreshes, is_watched ? 1 : 0);
    }
}

TEST(PaneWatchTick, NothingWhileARenameIsOpenOrForARemotePane) {
    WatchHarness renaming;
    renaming.pane.rename.target = renaming.folder + "/x";
    renaming.cycle(watched(5, 1), 10s);
    EXPECT_TRUE(renaming.asked.empty());
    // Since 0 stays stored, the reported 5 still differs from it once the rename is over.
    EXPECT_EQ(renaming.pane.work.watcher_change_count, 0u);  // the count is not even taken
    EXPECT_EQ(renaming.pane.work.folder_fingerprint, 0u);

    WatchHarness remote;
    remote.pane.location.source = RemoteFolderSource{};
    remote.cycle(unwatched(1), 10s);
    remote.cycle(unwatched(10), 15s);
    EXPECT_TRUE(remote.asked.empty());
    EXPECT_EQ(remote.refreshes, 0);
}

TEST(PaneWatchTick, OneJobInFlightAndLateValuesOfAnotherFolderDropped) {
    WatchHarness h;
    pane_watch_tick(h.pane, unwatched(1), h.starter());
    pane_watch_tick(h.pane, unwatched(2), h.starter());
    ASSERT_EQ(h.asked.size(), 1u);
    // The value is computed by hand and the queue cleared, so the result can be delivered after
    // the pane has moved to the parent folder.
    const FingerprintResult late = compute_fingerprint(h.asked.front());
    h.asked.clear();
    h.pane.location.current_location = h.parent.path() + "/";
    apply_pane_fingerprint(h.pane, late, h.start + 10s);
    EXPECT_EQ(h.pane.work.folder_fingerprint, 0u);  // it was of the folder left behind
    h.cycle(unwatched(3), 11s);                     // and the pane is free to ask again
    EXPECT_NE(h.pane.work.folder_fingerprint, 0u);
}

TEST(PaneWatchTick, AChangeReportedWhileAJobRunsIsNotLost) {
    WatchHarness h;
    h.cycle(watched(0, 1), 10s);
    pane_watch_tick(h.pane, watched(0, 10), h.starter());  // the 10th cycle asks
    // No file changes in this test. The running job therefore brings back the stored value, and
    // the refresh at cycle 12 can only come from remembering that the count rose to 1, as cycle 12
    // repeats that count.
    pane_watch_tick(h.pane, watched(1, 11), h.starter());  // a change while it is on its way
    h.settle(12s);
    EXPECT_EQ(h.refreshes, 0);  // that value showed no difference
    h.cycle(watched(1, 12), 12700ms);
    EXPECT_EQ(h.refreshes, 1);
}

TEST(DirectoryFingerprint, ZeroForWhatIsNoFolderAndTheRootHasNoParentPart) {
    TempDir dir;
    dir.write("file", "x");
    EXPECT_EQ(directory_fingerprint(dir / "file"), 0u);
    EXPECT_EQ(directory_fingerprint(dir / "missing"), 0u);
    EXPECT_NE(directory_fingerprint(dir.path()), 0u);
    // A location's value is the folder's own fingerprint times the multiplier, combined with a
    // part for the parent. The root has no parent, so the bare product must remain.
    EXPECT_EQ(location_fingerprint("/"), directory_fingerprint("/") * kFingerprintCountMultiplier);
}

}  // namespace
}  // namespace tovimar
