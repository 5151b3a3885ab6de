/*
 * Checks a background watch that counts changes to a folder's entries, can call a listener, and
 * ends when it is stopped or its folder disappears. The count moves on another thread, so the
 * tests make a change and then poll for the effect.
 */
#include "platform/dir_watch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

// Waits for a condition the watch thread brings about; the bound only keeps a broken build from
// hanging.
bool eventually(const std::function<bool()>& condition) {
    // 1000 tries with 10 ms between them bound the wait at about ten seconds.
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

TEST(DirWatch, CountsChangesOfTheFolderEntries) {
    testing::TempDir dir;
    Result<DirWatch> watch = spawn_dir_watch(dir.path());
    ASSERT_TRUE(watch) << watch.error().message;
    EXPECT_EQ(watch->change_count(), 0u);
    dir.write("a.txt", "x");
    // Above zero and not exactly one, because creating and writing a single file can raise several
    // events.
    EXPECT_TRUE(eventually([&] { return watch->change_count() > 0; }));
    EXPECT_FALSE(watch->ended());
}

TEST(DirWatch, WakesItsListenerAfterEachCountedChange) {
    testing::TempDir dir;
    std::atomic<uint64_t> wakes{0};
    // The listener refers to `wakes`, which is declared before the watch and therefore destroyed
    // after it.
    Result<DirWatch> watch = spawn_waking_dir_watch(dir.path(), [&] { ++wakes; });
    ASSERT_TRUE(watch) << watch.error().message;
    dir.write("a.txt", "x");
    EXPECT_TRUE(eventually([&] { return watch->change_count() > 0; }));
    // The listener runs after the count moved, so a woken reader always sees the new count.
    EXPECT_TRUE(eventually([&] { return wakes.load() == watch->change_count(); }));
    watch.value().stop();
}

TEST(DirWatch, EndsWhenStoppedOrWhenTheFolderGoes) {
    testing::TempDir dir;
    const std::string folder = dir / "watched";
    std::filesystem::create_directory(folder);
    Result<DirWatch> gone = spawn_dir_watch(folder);
    ASSERT_TRUE(gone);
    std::filesystem::remove(folder);
    // Nobody calls stop() here: the watch has to notice by itself that its folder is gone.
    EXPECT_TRUE(eventually([&] { return gone->ended(); }));

    Result<DirWatch> stopped = spawn_dir_watch(dir.path());
    ASSERT_TRUE(stopped);
    stopped.value().stop();
    EXPECT_TRUE(eventually([&] { return stopped->ended(); }));
}

TEST(DirWatch, MissingFolderFails) {
    testing::TempDir dir;
    EXPECT_FALSE(spawn_dir_watch(dir / "missing"));
}

}  // namespace
}  // namespace tovimar
