// The fallback name search with the real fdfind and the built-in walk over temp trees.

#include "search/fallback_search.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/process.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// The search has closed its channel by the time it returns, so a single drain yields every batch
// in the order sent.
std::vector<FallbackBatch> run_search(const std::string& needle,
                                      const std::vector<std::string>& roots) {
    auto channel = std::make_shared<Channel<FallbackBatch>>();
    run_fallback_name_search(needle, roots, channel);
    EXPECT_TRUE(channel->closed());
    return channel->drain();
}

// Sorted, so that comparisons do not depend on the order in which hits were found.
std::vector<std::string> paths_of(const FallbackBatch& batch) {
    std::vector<std::string> paths;
    for (const FallbackHit& hit : batch.hits) paths.push_back(hit.path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Numbering from 1000 keeps the suffix at four digits for the counts used here, so sorting by path
// is also sorting by number.
void touch_many(const TempDir& dir, const std::string& folder, const std::string& stem, int count) {
    std::filesystem::create_directories(dir / folder);
    for (int i = 0; i < count; ++i) {
        std::ofstream(dir / (folder + "/" + stem + std::to_string(1000 + i)));
    }
}

// fd children of this process still alive (or not yet reaped).
int fd_children() {
    int count = 0;
    DIR* proc = ::opendir("/proc");
    while (dirent* entry = proc ? ::readdir(proc) : nullptr) {
        // A stat line reads like "42 (fdfind) S 7 ...". The name may itself contain parentheses,
        // so its end is sought from the right. Two characters further on, the scan skips the state
        // and reads the parent, here 7. Entries without such a line have no ")" and are skipped.
        const std::string stat = testing::read_text(std::string("/proc/") + entry->d_name + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        const std::string comm = stat.substr(stat.find('(') + 1, close - stat.find('(') - 1);
        int ppid = 0;
        std::sscanf(stat.c_str() + close + 2, "%*c %d", &ppid);
        if (ppid == ::getpid() && (comm == "fdfind" || comm == "fd")) ++count;
    }
    if (proc) ::closedir(proc);
    return count;
}

// Tests on this fixture need a real fd under either of its two names; without one they are
// skipped, not failed.
class FdSearch : public ::testing::Test {
protected:
    void SetUp() override {
        if (!find_on_path("fdfind") && !find_on_path("fd")) GTEST_SKIP() << "no fd installed";
    }
    TempDir dir;
};

TEST_F(FdSearch, FindsNamesAsTypedWithoutPatternsAndTrimsTheNeedle) {
    for (const char* name : {"c++ notes.txt", "(draft) plan.md", "My REPORT.pdf", ".report",
                             "sub/deeper/annual-report.odt", "unrelated.txt"}) {
        dir.write(name, "x");
    }
    // The needles would behave differently as patterns: "(draft" has an unclosed group, and the
    // dot in ".report" would also match the blank in "My REPORT.pdf" and the dash in
    // "annual-report.odt". Taken literally, ".report" finds one file. Case is ignored and outer
    // blanks are dropped.
    struct Case {
        std::string needle;
        std::vector<std::string> want;
    } cases[] = {
        {" report ",
         {dir / ".report", dir / "My REPORT.pdf", dir / "sub/deeper/annual-report.odt"}},
        {"c++", {dir / "c++ notes.txt"}},
        {"(draft", {dir / "(draft) plan.md"}},
        {"REPORT", {dir / ".report", dir / "My REPORT.pdf", dir / "sub/deeper/annual-report.odt"}},
        {".report", {dir / ".report"}},
    };
    for (const Case& c : cases) {
        const std::vector<FallbackBatch> batches = run_search(c.needle, {dir.path()});
        // Batches are cumulative, so the last one alone holds the whole result.
        ASSERT_FALSE(batches.empty()) << c.needle;
        EXPECT_TRUE(batches.back().final);
        EXPECT_EQ(batches.back().source, "fd");
        EXPECT_EQ(paths_of(batches.back()), c.want) << c.needle;
    }
}

// With 500 matches, fd still has output left when the cap of 200 is reached. The child must be
// ended and reaped before the search returns, as a zombie would still be counted.
TEST_F(FdSearch, StopsAtTwoHundredAndLeavesNoChild) {
    touch_many(dir, "many", "report-", 500);
    const std::vector<FallbackBatch> batches = run_search("report", {dir.path()});
    ASSERT_FALSE(batches.empty());
    EXPECT_EQ(batches.back().hits.size(), 200u);
    EXPECT_EQ(fd_children(), 0);
}

TEST_F(FdSearch, BatchesAfterHitsOneSeventeenAndThirtyThreeThenAll) {
    touch_many(dir, "forty", "report-", 40);
    const std::vector<FallbackBatch> batches = run_search("report", {dir.path()});
    std::vector<size_t> sizes;
    for (const FallbackBatch& batch : batches) sizes.push_back(batch.hits.size());
    // A batch goes out at the first hit and then after every 16 more: 1, 17, 33. The next would be
    // due at 49, so the remaining hits up to 40 arrive with the final batch, which repeats the
    // earlier ones.
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 17, 33, 40}));
    EXPECT_TRUE(batches.back().final);
    EXPECT_EQ(std::count_if(batches.begin(), batches.end(), [](auto& b) { return b.final; }), 1);
}

TEST_F(FdSearch, LinkedFolderIsAHitButNotEnteredAndFoldersAreMarked) {
    // The target folder lies outside the searched root, so report-inside.txt could turn up only by
    // following the link. The link itself is a hit but is not marked as a folder.
    dir.write("elsewhere/report-inside.txt", "x");
    std::filesystem::create_directories(dir / "root/report-dir");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "root/report-link");
    const std::vector<FallbackBatch> batches = run_search("report", {dir / "root"});
    ASSERT_FALSE(batches.empty());
    std::vector<FallbackHit> hits = batches.back().hits;
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.path < b.path; });
    EXPECT_EQ(hits, (std::vector<FallbackHit>{{"report-dir", dir / "root/report-dir", true},
                                              {"report-link", dir / "root/report-link", false}}));
}

TEST_F(FdSearch, AnotherFileSystemInsideARootIsNotEntered) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    dir.write("tree/report-here.txt", "x");
    std::filesystem::create_directories(dir / "tree/mnt");
    ASSERT_EQ(::mount("tmpfs", (dir / "tree/mnt").c_str(), "tmpfs", 0, "size=1m"), 0);
    dir.write("tree/mnt/report-on-tmpfs.txt", "x");
    // Both searches are drained before the unmount, and the fatal checks come after it: a failing
    // ASSERT returns at once and would leave the tmpfs mounted inside the temporary folder.
    const std::vector<FallbackBatch> fd_batches = run_search("report", {dir / "tree"});
    auto channel = std::make_shared<Channel<FallbackBatch>>();
    run_walk_name_search("report", {dir / "tree"}, *channel);
    const std::vector<FallbackBatch> walk_batches = channel->drain();
    ::umount((dir / "tree/mnt").c_str());
    ASSERT_FALSE(fd_batches.empty());
    EXPECT_EQ(paths_of(fd_batches.back()), (std::vector<std::string>{dir / "tree/report-here.txt"}));
    ASSERT_FALSE(walk_batches.empty());
    EXPECT_EQ(paths_of(walk_batches.back()), (std::vector<std::string>{dir / "tree/report-here.txt"}));
}

TEST(FallbackSearch, WithoutFdTheWalkAnswers) {
    TempDir dir;
    dir.write("a/report.txt", "x");
    testing::ScopedEnv env;
    // The folder does not exist, so neither fd name can be found and the built-in walk takes over.
    env.set("PATH", dir / "empty-bin");
    const std::vector<FallbackBatch> batches = run_search("report", {dir.path()});
    // The walk sends one batch for its single root and then the final one.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches.back().source, "walker");
    EXPECT_EQ(paths_of(batches.back()), (std::vector<std::string>{dir / "a/report.txt"}));
}

TEST(FallbackSearch, BlankNeedleNoRootsAndMissingRootsSendNothing) {
    TempDir dir;
    dir.write("report.txt", "x");
    EXPECT_TRUE(run_search("  ", {dir.path()}).empty());
    EXPECT_TRUE(run_search("report", {}).empty());
    // The result for missing roots is checked only where fd is there to run the search.
    if (find_on_path("fdfind") || find_on_path("fd")) {
        EXPECT_TRUE(run_search("report", {dir / "gone", dir / "also-gone"}).empty());
    }
}

// Calls the built-in walk directly, so the tests below do not depend on whether fd is installed.
std::vector<FallbackBatch> walk(const std::string& needle, const std::vector<std::string>& roots) {
    Channel<FallbackBatch> channel;
    run_walk_name_search(needle, roots, channel);
    return channel.drain();
}

TEST(WalkSearch, EachRootSortedThenCutAtTwoHundredInAll) {
    TempDir c, d;
    touch_many(c, "x", "Report-", 150);
    touch_many(d, "y", "report-", 100);
    const std::vector<FallbackBatch> batches = walk("REPORT", {c.path(), d.path()});
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].hits.size(), 150u);
    EXPECT_FALSE(batches[0].final);
    EXPECT_TRUE(std::is_sorted(batches[0].hits.begin(), batches[0].hits.end(),
                               [](auto& a, auto& b) { return a.path < b.path; }));
    EXPECT_EQ(batches[2].hits.size(), 200u);
    EXPECT_TRUE(batches[2].final);
    // The first root fills places 0 to 149 with its 150 hits. The second has 100, but only 50
    // places are left, so places 150 to 199 hold report-1000 to report-1049.
    EXPECT_EQ(batches[2].hits[150].path, d / "y/report-1000");
    EXPECT_EQ(batches[2].hits[199].path, d / "y/report-1049");
    EXPECT_EQ(batches[2].source, "walker");
}

TEST(WalkSearch, ListsFoldersToDepthTwelveAndExaminesDepthThirteen) {
    TempDir dir;
    std::string relative;
    // The file inside d1 is already at depth 2, so the files run from hit-2 to hit-16. The 12
    // expected names are therefore hit-2 to hit-13.
    for (int depth = 1; depth <= 15; ++depth) {
        relative += (relative.empty() ? "" : "/") + std::string("d") + std::to_string(depth);
        dir.write(relative + "/hit-" + std::to_string(depth + 1), "");
    }
    const std::vector<FallbackBatch> batches = walk("hit-", {dir.path()});
    ASSERT_FALSE(batches.empty());
    std::vector<std::string> names;
    for (const FallbackHit& hit : batches.back().hits) names.push_back(hit.name);
    std::sort(names.begin(), names.end());
    // hit-N lies at depth N: the folders of depth 12 are listed, so their entries (depth 13) are
    // examined; nothing deeper.
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "hit-13"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "hit-14"), 0);
}

TEST(WalkSearch, TheFiveThousandthEntryEndsARoot) {
    // The root holds only "a"; "a" holds `files` files and "b"; "b" holds the one hit. Counting
    // "a" and the files, "b"'s entry is examined only while it is not the 5,000th.
    for (const auto& [files, found] : {std::pair{4996, true}, std::pair{4997, false}}) {
        TempDir dir;
        touch_many(dir, "a", "plain-", files);
        dir.write("a/b/hit-deep", "");
        // "a" is entry 1, the files and "b" follow, and the hit is number files + 3, as the
        // entries of "a" are counted before "b" is entered. With 4,996 files it is the 4,999th and
        // is found; with 4,997 it is the 5,000th, where the walk of this root stops.
        const std::vector<FallbackBatch> batches = walk("hit-", {dir.path()});
        ASSERT_FALSE(batches.empty());
        EXPECT_EQ(batches.back().hits.size(), found ? 1u : 0u) << files;
    }
}

}  // namespace
}  // namespace tovimar
