/*
 * Checks the background search for shortcuts whose targets are gone. Starting a probe collects the
 * shortcut paths of both trees, and polling take_missing_probe_result on the caller's side brings
 * the answer into missing_paths and clears probe_running. The existence check, the split into
 * drives and the timeout can be replaced, so a drive that hangs can be played without one.
 */
#include "left_dock/missing_probe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "left_dock/dock_fixture.h"

namespace tovimar {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Polls as the UI does until the probe has ended.
void finish_probe(LeftDockModel& dock) {
    // The limit of 1000 polls makes a probe that never ends fail the test and not hang it.
    for (int i = 0; i < 1000 && dock.probe_running; ++i) {
        take_missing_probe_result(dock);
        if (dock.probe_running) std::this_thread::sleep_for(std::chrono::milliseconds(kProbePollMs / 6));
    }
    ASSERT_FALSE(dock.probe_running);
}

TEST(MissingProbe, ADeletedTargetIsMarkedAndUnmarkedWhenItReturns) {
    TempDir dir;
    const std::string target = dir.write("doc.txt", "x");
    LeftDockModel dock;
    dock.places_tree = {shortcut("s", target), shortcut("d", dir.path(), true)};
    start_missing_target_probe(dock);
    finish_probe(dock);
    EXPECT_TRUE(dock.missing_paths.empty());
    fs::remove(target);
    start_missing_target_probe(dock);
    finish_probe(dock);
    EXPECT_EQ(dock.missing_paths, MissingSet{target});
    dir.write("doc.txt", "back");
    start_missing_target_probe(dock);
    finish_probe(dock);
    EXPECT_TRUE(dock.missing_paths.empty());
}

TEST(MissingProbe, APathInBothTreesIsProbedOnce) {
    std::atomic<int> asked{0};
    ProbeOptions options;
    // Counts the question and answers no. The counter is atomic because the question may come from
    // another thread.
    options.exists = [&](const std::string&) { return ++asked, false; };
    LeftDockModel dock;
    dock.places_tree = {group("g", {shortcut("p", "/gone/x")})};
    dock.apps_tree = {shortcut("a", "/gone/x")};
    start_missing_target_probe(dock, options);
    finish_probe(dock);
    EXPECT_EQ(asked.load(), 1);
    EXPECT_EQ(dock.missing_paths, MissingSet{"/gone/x"});
}

TEST(MissingProbe, NoShortcutsClearTheMarksWithoutAThread) {
    LeftDockModel dock;
    dock.missing_paths = {"/gone"};
    dock.places_tree = {group("empty", {})};
    start_missing_target_probe(dock);
    // With no path to ask about, the marks are cleared at once and no later poll is needed.
    EXPECT_FALSE(dock.probe_running);
    EXPECT_FALSE(dock.probe);
    EXPECT_TRUE(dock.missing_paths.empty());
}

TEST(MissingProbe, ADriveThatDoesNotAnswerIsMarkedAndTheNextProbeStarts) {
    // Shared with the check below, because a thread stuck there can outlive the probe that started
    // it.
    auto hung = std::make_shared<std::atomic<bool>>(true);
    ProbeOptions options;
    options.drive_timeout = std::chrono::milliseconds(200);
    // Everything before the second slash is the drive, so "/stuck/a" gives "/stuck" and "/fine/b"
    // gives "/fine".
    options.drive_of = [](const std::string& path) { return path.substr(0, path.find('/', 1)); };
    options.exists = [hung](const std::string& path) {
        while (path.starts_with("/stuck") && hung->load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    };
    LeftDockModel dock;
    dock.places_tree = {shortcut("a", "/stuck/a"), shortcut("b", "/fine/b"), shortcut("c", "/stuck/c")};
    start_missing_target_probe(dock, options);
    finish_probe(dock);
    // Once the drive times out, both of its paths are marked, and the answer for the other drive
    // still counts.
    EXPECT_EQ(dock.missing_paths, (MissingSet{"/stuck/a", "/stuck/c"}));
    start_missing_target_probe(dock, options);
    EXPECT_TRUE(dock.probe_running);
    finish_probe(dock);
    // Lets the threads still waiting on the stuck drive come to an end.
    hung->store(false);
}

TEST(MissingProbe, AResultEqualToTheMarksDoesNotRedraw) {
    LeftDockModel dock;
    dock.missing_paths = {"/a"};
    dock.probe_running = true;
    const uint64_t before = dock.revision;
    apply_probe_result(dock, MissingSet{"/a"});
    EXPECT_EQ(dock.revision, before);
    EXPECT_FALSE(dock.probe_running);
    dock.probe_running = true;
    // No result is not the same as an empty one: the marks stay as they were.
    apply_probe_result(dock, std::nullopt);
    EXPECT_EQ(dock.missing_paths, MissingSet{"/a"});
}

}  // namespace
}  // namespace tovimar
