/*
 * Checks that the watchers for the left and right slots follow what their panes show, and that the
 * upkeep cycle turns watcher news into fingerprint requests. keep_slot_watchers matches the
 * watchers to the slots, run_watcher_upkeep hands a request to a starter for each pane that needs
 * a check, and the settled and idle queries tell whether another cycle is needed. The starters
 * here collect or count requests instead of computing them, so a test decides when a result
 * arrives. Threads are counted through /proc, which ties these tests to Linux.
 */
#include "workspace/folder_watchers.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "workspace/center_test_support.h"

namespace tovimar {
namespace {

using namespace std::chrono_literals;
using testing::CenterFixture;
using testing::TempDir;

// Threads of this process whose kernel name is the watcher's.
int watcher_threads() {
    int count = 0;
    DIR* tasks = ::opendir("/proc/self/task");
    while (const dirent* task = ::readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
        std::string name;
        // Linux keeps at most 15 bytes of a thread name, and this text is exactly that long, so a
        // longer name shows up cut to it.
        if (std::getline(comm, name) && name == "tovimar-dir-wat") ++count;
    }
    ::closedir(tasks);
    return count;
}

// Polls every 5 ms and returns as soon as the condition holds. The deadline uses the steady clock,
// so changes to the system time can't stretch or cut the wait.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Two panes, two temporary folders and the watchers under test. Members are destroyed in reverse
// order, so the watchers go before the folders they watch.
struct WatcherHarness {
    CenterFixture center;
    TempDir a, b;
    FolderWatchers watchers;

    void show(const std::string& pane_id, const std::string& folder) {
        // The slash matters to comparisons: a watcher's folder is the location text, so tests
        // expect the path plus "/".
        center.shell.panes.at(pane_id)->location.current_location = folder + "/";
    }
    void keep() { keep_slot_watchers(watchers, center.shell); }
};

TEST(FolderWatchers, TwoPanesOnOneFolderGetOneEachAndOnePaneInBothSlotsOne) {
    WatcherHarness h;
    h.show("mid-left", h.a.path());
    h.show("mid-right", h.a.path());
    h.keep();
    ASSERT_TRUE(h.watchers.left && h.watchers.right);
    EXPECT_TRUE(h.watchers.left->running());
    EXPECT_TRUE(h.watchers.right->running());

    // With both slots on one pane, only the left one keeps a watcher, so a folder isn't watched
    // twice for the same pane.
    h.center.shell.remove_active_pane();  // one leaf: both slots name the same pane
    ASSERT_EQ(h.center.shell.left_slot, h.center.shell.right_slot);
    h.keep();
    EXPECT_TRUE(h.watchers.left && h.watchers.left->running());
    EXPECT_FALSE(h.watchers.right);
}

TEST(FolderWatchers, NavigatingReplacesAndTheOldThreadEndsWithin200Ms) {
    WatcherHarness h;
    h.show("mid-left", h.a.path());
    h.show("mid-right", h.b.path());
    h.keep();
    // Threads start and take their name on their own time, so the count is polled before the loop
    // relies on it.
    ASSERT_TRUE(wait_for([] { return watcher_threads() == 2; }, 2s));
    for (int i = 0; i < 5; ++i) {
        // The left pane starts on a, then goes to b, a, b, a, b, so each of the five passes really
        // changes folder and replaces the watcher.
        h.show("mid-left", i % 2 ? h.a.path() : h.b.path());
        h.keep();
        EXPECT_EQ(h.watchers.left->folder, (i % 2 ? h.a.path() : h.b.path()) + "/");
        // Nothing changes in the folders left behind, yet their threads end.
        EXPECT_TRUE(wait_for([] { return watcher_threads() == 2; }, 200ms)) << watcher_threads();
    }
}

TEST(FolderWatchers, ARemotePaneLosesItsWatcherAndADeletedFolderEndsIt) {
    WatcherHarness h;
    TempDir parent;
    const std::string doomed = parent / "doomed";
    ::mkdir(doomed.c_str(), 0755);
    h.show("mid-left", doomed);
    // A remote source leaves the right slot without a watcher, while the local left pane keeps its
    // own.
    h.center.shell.panes.at("mid-right")->location.source = RemoteFolderSource{};
    h.keep();
    EXPECT_FALSE(h.watchers.right);
    ASSERT_TRUE(h.watchers.left && h.watchers.left->running());
    ::rmdir(doomed.c_str());
    EXPECT_TRUE(wait_for([&] { return !h.watchers.left->running(); }, 2s));
}

TEST(FolderWatchers, AFailedStartCountsAsNotRunningSoThePaneIsCheckedEveryCycle) {
    WatcherHarness h;
    h.show("mid-left", h.a.path());
    h.center.shell.remove_active_pane();
    // Stands in for a system that refuses to start a watch, without having to use up real ones.
    const DirWatchSpawner exhausted = [](const std::string&) -> Result<DirWatch> {
        return Error{"no watches left"};
    };
    int asked = 0;
    const FingerprintStarter count = [&](FingerprintRequest) { ++asked; };
    for (uint64_t cycle = 1; cycle <= 3; ++cycle) {
        run_watcher_upkeep(h.watchers, h.center.shell, cycle, count, exhausted);
        // Clears the pending job as an arriving result would, so the next cycle is free to ask
        // again.
        h.center.shell.left_slot->work.fingerprint_job.reset();  // the value "arrived"
    }
    // The failed watcher object stays in its slot, so callers must test running() and not just
    // whether a watcher exists.
    EXPECT_TRUE(h.watchers.left);
    EXPECT_FALSE(h.watchers.left->running());
    // Both slots name the one remaining pane, yet it is asked about once a cycle: 3 cycles give 3
    // requests, not 6.
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(watcher_upkeep_settled(h.watchers, h.center.shell)) << "it needs every cycle";
}

TEST(FolderWatchers, AChangeInTheFolderReachesTheSlotPaneThroughTheUpkeep) {
    WatcherHarness h;
    h.show("mid-left", h.a.path());
    h.show("mid-right", h.b.path());
    std::vector<FingerprintRequest> asked;
    const FingerprintStarter keep = [&](FingerprintRequest r) { asked.push_back(std::move(r)); };
    run_watcher_upkeep(h.watchers, h.center.shell, 1, keep);
    ASSERT_EQ(asked.size(), 2u);  // first sight of both
    EXPECT_FALSE(watcher_upkeep_settled(h.watchers, h.center.shell)) << "checks on their way";
    EXPECT_TRUE(watcher_upkeep_idle_until_woken(h.watchers, h.center.shell)) << "results wake it";
    // The exchange empties the list before the loop, so whatever cycle 2 asks for stands alone in
    // it. Applying each result gives the pane a fingerprint to compare with later.
    for (const FingerprintRequest& r : std::exchange(asked, {})) {
        apply_pane_fingerprint(*h.center.shell.pane_entity_by_id(r.pane_id), compute_fingerprint(r),
                               PaneClock::now());
    }
    run_watcher_upkeep(h.watchers, h.center.shell, 2, keep);
    // Both folders are watched and already checked, so a cycle without changes asks for nothing.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(watcher_upkeep_settled(h.watchers, h.center.shell));
    h.a.write("new.txt", "x");
    // The change arrives on the watcher's thread, so the test waits for the counter before running
    // cycle 3.
    ASSERT_TRUE(wait_for([&] { return h.watchers.left->change_count() > 0; }, 2s));
    EXPECT_FALSE(watcher_upkeep_settled(h.watchers, h.center.shell)) << "an unseen change";
    EXPECT_FALSE(watcher_upkeep_idle_until_woken(h.watchers, h.center.shell)) << "a cycle sends it";
    run_watcher_upkeep(h.watchers, h.center.shell, 3, keep);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].pane_id, "mid-left");
    EXPECT_TRUE(asked[0].changed);
    EXPECT_FALSE(watcher_upkeep_settled(h.watchers, h.center.shell)) << "its check is on its way";

    asked.clear();
    // No cycle has run since the pane moved, so its watcher still belongs to b and upkeep has work
    // left.
    h.show("mid-right", h.a.path());
    EXPECT_FALSE(watcher_upkeep_settled(h.watchers, h.center.shell)) << "a watcher on the old folder";
}

TEST(FolderWatchers, AnUnwatchedPaneNeedsTheNextCycleOnceItsCheckHasCome) {
    WatcherHarness h;
    h.show("mid-left", h.a.path());
    h.center.shell.remove_active_pane();
    const DirWatchSpawner exhausted = [](const std::string&) -> Result<DirWatch> {
        return Error{"no watches left"};
    };
    // Keeping the requests alive here is what makes their checks count as running; the clear below
    // ends that.
    std::vector<FingerprintRequest> asked;
    const FingerprintStarter keep = [&](FingerprintRequest r) { asked.push_back(std::move(r)); };
    run_watcher_upkeep(h.watchers, h.center.shell, 1, keep, exhausted);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(watcher_upkeep_idle_until_woken(h.watchers, h.center.shell)) << "its check runs";
    asked.clear();  // the value "arrived"
    // With no watcher to wake it and no check under way, only another cycle could notice a change
    // in this pane.
    EXPECT_FALSE(watcher_upkeep_idle_until_woken(h.watchers, h.center.shell));
}

}  // namespace
}  // namespace tovimar
