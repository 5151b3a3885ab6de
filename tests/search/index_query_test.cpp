#include "search/index_query.h"

#include <gtest/gtest.h>

#include "support/indexer_child.h"

namespace tovimar {
namespace {

using testing::synthetic_volume;
using testing::SyntheticEntry;

std::vector<SyntheticEntry> numbered(const std::string& stem, size_t count) {
    std::vector<SyntheticEntry> entries;
    for (size_t i = 0; i < count; ++i) entries.push_back({stem + std::to_string(i)});
    return entries;
}

void install(SharedIndex& index, std::vector<IndexedVolume> volumes) {
    IndexState state;
    for (IndexedVolume& volume : volumes) {
        state.total_in_use += volume.in_use_count();
        state.volumes.push_back(std::move(volume));
    }
    index.state = std::move(state);
    index.building = false;
}

TEST(IndexQuery, NoIndexYetMeansBuilding) {
    SharedIndex index;
    EXPECT_EQ(query_index(index, "x", "-"), std::nullopt);
}

TEST(IndexQuery, EachVolumeAndTheWholeAnswerStopAtTheLimit) {
    struct Case {
        size_t first, second;
        size_t from_first, from_second;
    } cases[] = {
        {50001, 0, 50000, 0},
        {30000, 30000, 25000, 25000},
        {60000, 10, 49990, 10},
    };
    for (const Case& c : cases) {
        SharedIndex index;
        std::vector<IndexedVolume> volumes;
        volumes.push_back(synthetic_volume("/a", numbered("hit", c.first)));
        volumes.push_back(synthetic_volume("/b", numbered("hit", c.second)));
        install(index, std::move(volumes));
        const auto hits = query_index(index, "HIT", "-");
        ASSERT_TRUE(hits);
        ASSERT_EQ(hits->size(), index_hit_limit);
        size_t from_first = 0;
        for (const IndexHit& hit : *hits) from_first += hit.path.starts_with("/a/");
        EXPECT_EQ(from_first, c.from_first) << c.first << "+" << c.second;
        EXPECT_EQ(hits->size() - from_first, c.from_second) << c.first << "+" << c.second;
    }
}

TEST(IndexQuery, HitsWithoutAPathDoNotCountTowardsTheLimit) {
    std::vector<SyntheticEntry> entries = {{"hit-loop", 6}};  // record 6, its own folder
    for (SyntheticEntry& e : numbered("hit", index_hit_limit)) entries.push_back(e);
    SharedIndex index;
    std::vector<IndexedVolume> volumes;
    volumes.push_back(synthetic_volume("/a", entries));
    install(index, std::move(volumes));
    for (const char* scope : {"-", "/a"}) {
        const auto hits = query_index(index, "hit", scope);
        ASSERT_TRUE(hits);
        EXPECT_EQ(hits->size(), index_hit_limit) << scope;
        EXPECT_EQ(hits->front().path, "/a/hit0") << scope;
    }
}

TEST(IndexQuery, ScopeChoosesVolumesByMountPoint) {
    SharedIndex index;
    std::vector<IndexedVolume> volumes;
    volumes.push_back(synthetic_volume("/", {{"home", 5, true}, {"u", 6, true}, {"a.txt", 7}}));
    volumes.push_back(synthetic_volume("/home/u/disk", {{"b.txt"}}));
    volumes.push_back(synthetic_volume("/srv", {{"c.txt"}}));
    install(index, std::move(volumes));
    struct Case {
        std::string scope;
        std::vector<std::string> paths;
    } cases[] = {
        {"-", {"/home/u/a.txt", "/home/u/disk/b.txt", "/srv/c.txt"}},
        {"/", {"/home/u/a.txt", "/home/u/disk/b.txt", "/srv/c.txt"}},
        {"/home/u", {"/home/u/a.txt", "/home/u/disk/b.txt"}},
        {"/home/u/disk/", {"/home/u/disk/b.txt"}},
        {"/srv", {"/srv/c.txt"}},
        {"/Srv", {}},
        {"srv", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto hits = query_index(index, ".txt", c.scope);
        ASSERT_TRUE(hits) << c.scope;
        std::vector<std::string> paths;
        for (const IndexHit& hit : *hits) paths.push_back(hit.path);
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(paths, c.paths) << c.scope;
    }
}

TEST(IndexQuery, AScopeThatIsAMountPointScansThatVolumeOnly) {
    SharedIndex index;
    std::vector<IndexedVolume> volumes;
    // Under the mount point, the volume above still lists what the mount hides.
    volumes.push_back(synthetic_volume("/", {{"mnt", 5, true}, {"disk", 6, true}, {"hid.txt", 7}}));
    volumes.push_back(synthetic_volume("/mnt/disk", {{"b.txt"}, {"disk.txt"}}));
    install(index, std::move(volumes));
    struct Case {
        std::string needle, scope;
        std::vector<std::string> paths;
    } cases[] = {
        {".txt", "/mnt/disk", {"/mnt/disk/b.txt", "/mnt/disk/disk.txt"}},
        {"txt", "/mnt/disk/", {"/mnt/disk/b.txt", "/mnt/disk/disk.txt"}},
        // The folder itself is still a hit when its name holds the needle.
        {"disk", "/mnt/disk", {"/mnt/disk", "/mnt/disk/disk.txt"}},
    };
    for (const Case& c : cases) {
        const auto hits = query_index(index, c.needle, c.scope);
        ASSERT_TRUE(hits) << c.scope;
        std::vector<std::string> paths;
        for (const IndexHit& hit : *hits) paths.push_back(hit.path);
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(paths, c.paths) << c.needle << " in " << c.scope;
    }
}

TEST(IndexQuery, ScopeWithinAVolumeKeepsThatFolderAndWhatLiesBelow) {
    SharedIndex index;
    std::vector<IndexedVolume> volumes;
    volumes.push_back(synthetic_volume("/", {{"m", 5, true},            // 6
                                             {"Windows", 6, true},      // 7
                                             {"WindowsApps", 6, true},  // 8
                                             {"Win.txt", 7},            // 9
                                             {"Win.txt", 8},            // 10
                                             {"win.txt", 6},            // 11
                                             {"sub", 7, true},          // 12
                                             {"win.txt", 12},           // 13
                                             {"lost", 99},              // 14: broken chain
                                             {"win.txt", 14}}));        // 15
    volumes.push_back(synthetic_volume("/m/Windows/sub/disk", {{"win.bin"}}));
    install(index, std::move(volumes));
    struct Case {
        std::string scope;
        std::vector<std::string> paths;
    } cases[] = {
        {"/m/Windows",
         {"/m/Windows", "/m/Windows/Win.txt", "/m/Windows/sub/disk/win.bin",
          "/m/Windows/sub/win.txt"}},
        {"/m/Windows/",
         {"/m/Windows", "/m/Windows/Win.txt", "/m/Windows/sub/disk/win.bin",
          "/m/Windows/sub/win.txt"}},
        {"/m/Windows/sub", {"/m/Windows/sub/disk/win.bin", "/m/Windows/sub/win.txt"}},
        {"/m/Windows/Win.txt", {"/m/Windows/Win.txt"}},
        {"/m/Windows/sub/disk", {"/m/Windows/sub/disk/win.bin"}},
        {"/m",
         {"/m/Windows", "/m/Windows/Win.txt", "/m/Windows/sub/disk/win.bin",
          "/m/Windows/sub/win.txt", "/m/WindowsApps", "/m/WindowsApps/Win.txt", "/m/win.txt"}},
        {"/m/windows", {}},
        {"/m/Win", {}},
        {"/m//Windows", {}},
        {"/m/Windows/Win.txt/x", {}},
    };
    for (const Case& c : cases) {
        const auto hits = query_index(index, "win", c.scope);
        ASSERT_TRUE(hits) << c.scope;
        std::vector<std::string> paths;
        for (const IndexHit& hit : *hits) paths.push_back(hit.path);
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(paths, c.paths) << c.scope;
    }
}

}  // namespace
}  // namespace tovimar
