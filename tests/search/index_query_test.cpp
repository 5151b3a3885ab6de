/*
 * Runs name queries against an in-memory index assembled from listed entries, and checks which
 * paths come back, in what order and how many. A test builds volumes with synthetic_volume, hands
 * them to install, which fills the SharedIndex, then calls query_index or query_index_first with a
 * needle and a scope. Entries are numbered from record 6 in list order, and a parent of 5 is the
 * volume's root, so the parent numbers in the tables depend on the order of the rows. The needle
 * ignores case while the scope does not, and the scope "-" stands for the whole index. Tests about
 * scopes sort the paths before comparing, since an answer takes hits from the volumes by turns.
 */
#include "search/index_query.h"

#include <gtest/gtest.h>

#include "support/indexer_child.h"

namespace tovimar {
namespace {

using testing::synthetic_volume;
using testing::SyntheticEntry;

// Gives names stem0, stem1 and so on, with the parent left at its default, the volume's root.
// Mounted at "/a", numbered("hit", 2) therefore yields "/a/hit0" and "/a/hit1".
std::vector<SyntheticEntry> numbered(const std::string& stem, size_t count) {
    std::vector<SyntheticEntry> entries;
    for (size_t i = 0; i < count; ++i) entries.push_back({stem + std::to_string(i)});
    return entries;
}

// Puts the index into the state a finished build leaves: a state is present and building is off.
// The volumes keep the order given, which is also the order in which a query takes turns between
// them.
void install(SharedIndex& index, std::vector<IndexedVolume> volumes) {
    IndexState state;
    for (IndexedVolume& volume : volumes) {
        // Counted before the move on the next line, as the volume's contents are gone from this
        // variable afterwards.
        state.total_in_use += volume.in_use_count();
        state.volumes.push_back(std::move(volume));
    }
    index.state = std::move(state);
    index.building = false;
}

// With no state installed the answer is nullopt, which differs from an empty list: a finished
// index without a match still returns a value.
TEST(IndexQuery, NoIndexYetMeansBuilding) {
    SharedIndex index;
    EXPECT_EQ(query_index(index, "x", "-"), std::nullopt);
}

// The limit of 50000 holds for one volume and for the merged answer, and the merge shares it out
// by turns. With 30000 + 30000 matches each side gets 25000. With 60000 + 10 the short volume runs
// out after ten turns, and the long one fills the other 49990 places.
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
        // The upper-case needle finds the lower-case names, so these counts also depend on
        // matching without regard to case.
        const auto hits = query_index(index, "HIT", "-");
        ASSERT_TRUE(hits);
        ASSERT_EQ(hits->size(), index_hit_limit);
        size_t from_first = 0;
        // Adds 1 for a path under "/a/" and 0 otherwise; the rest must then come from "/b".
        for (const IndexHit& hit : *hits) from_first += hit.path.starts_with("/a/");
        EXPECT_EQ(from_first, c.from_first) << c.first << "+" << c.second;
        EXPECT_EQ(hits->size() - from_first, c.from_second) << c.first << "+" << c.second;
    }
}

// There are 50001 matching names, but the first belongs to a folder that is its own parent and so
// has no path. Were it counted before its path is resolved, the answer would stop at 49999 hits.
// Both the whole index and a scope naming the mount point must give the full 50000, beginning with
// "/a/hit0".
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

// A tree with shared folders, a loop, a lost parent, a nameless folder and a chain deeper than
// a path may be.
std::vector<SyntheticEntry> awkward_tree() {
    std::vector<SyntheticEntry> entries;
    // Returns the record number the new entry will have in the volume: the first push makes the
    // size 1 and gives 6. Later entries use it as their parent, so nothing may be put in front of
    // the list once numbers have been handed out.
    const auto add = [&](SyntheticEntry e) {
        entries.push_back(std::move(e));
        return static_cast<uint32_t>(5 + entries.size());
    };
    const uint32_t docs = add({"docs", 5, true});
    const uint32_t deep = add({"deep", docs, true});
    for (int i = 0; i < 3; ++i) add({"hit-" + std::to_string(i), docs});
    // The parent is 0 just for a moment, because an entry's own number is known only once it has
    // been added; the next line then points the folder at itself.
    const uint32_t loop = add({"hit-loop", 0, true});
    entries.back().parent = loop;  // its own folder
    add({"hit-in-loop", loop});
    // The whole tree has 524 entries, so its last record is 529 and parent 4000 does not exist.
    add({"hit-lost", 4000});
    // The empty name does not match "hit" itself. It is there to break the chain of the entry
    // placed below it.
    const uint32_t nameless = add({"", docs, true});
    add({"hit-under-nameless", nameless});
    uint32_t folder = deep;
    // Each round adds a hit to the current folder, then a folder "d" to go down into. The number
    // in a hit's name is the count of names in its path: hit-at-3 is "/docs/deep/hit-at-3". The
    // loop goes on to hit-at-259, three past the deepest entry that still gets a path, 256 names.
    for (int depth = 2; depth <= 258; ++depth) {  // "deep" holds two names already
        add({"hit-at-" + std::to_string(depth + 1), folder});
        folder = add({"d", folder, true});
    }
    return entries;
}

// Builds the expected answer from the lower-level calls, scan_volume for matching records and
// volume_entry_path for their paths, and requires query_index to give the same paths in the same
// order. query_index_first must then return the beginning of that answer along with the full
// count.
TEST(IndexQuery, PathsAreThoseOfTheWholeChainAndFirstHitsAreTheAnswersStart) {
    SharedIndex index;
    std::vector<IndexedVolume> volumes;
    volumes.push_back(synthetic_volume("/", awkward_tree()));
    volumes.push_back(synthetic_volume("/mnt/b", {{"hit-b"}, {"x", 5, true}, {"hit-bx", 7}}));
    install(index, std::move(volumes));
    std::vector<std::string> expected[2];
    for (size_t v = 0; v < 2; ++v) {
        const IndexedVolume& volume = index.state->volumes[v];
        for (const uint32_t record : scan_volume(volume, "hit")) {
            // scan_volume looks at names alone, so it also reports records whose chain is broken;
            // they drop out here, where no path can be made.
            if (auto path = volume_entry_path(volume, record)) expected[v].push_back(*path);
        }
    }
    // hit-0..2 and hit-at-3..hit-at-256; no path for the loop, the lost, the nameless, the deeper
    ASSERT_EQ(expected[0].size(), 3u + 254u);
    std::vector<std::string> merged;  // by turns
    // Takes one path from each volume in turn until the second has no more, then the rest of the
    // first. The loop runs over the first list, so that one must be the longer: here 257 against
    // 2, which makes 259.
    for (size_t i = 0; i < expected[0].size(); ++i) {
        merged.push_back(expected[0][i]);
        if (i < expected[1].size()) merged.push_back(expected[1][i]);
    }
    const auto hits = query_index(index, "hit", "-");
    ASSERT_TRUE(hits);
    std::vector<std::string> paths;
    for (const IndexHit& hit : *hits) paths.push_back(hit.path);
    EXPECT_EQ(paths, merged);
    EXPECT_EQ(paths.back(), "/docs/deep" + [] {
        std::string tail;
        for (int i = 3; i < 256; ++i) tail += "/d";
        return tail + "/hit-at-256";
    }());
    // The counts cover none, one, a few, exactly all and more than there are. The total stays 259
    // throughout, even for 0, where the list of hits is empty.
    for (const size_t wanted : {size_t{0}, size_t{1}, size_t{5}, merged.size(), size_t{100000}}) {
        const auto first = query_index_first(index, "hit", "-", wanted);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->total, merged.size()) << wanted;
        ASSERT_EQ(first->hits.size(), std::min(wanted, merged.size())) << wanted;
        for (size_t i = 0; i < first->hits.size(); ++i) {
            EXPECT_EQ(first->hits[i], (*hits)[i]) << wanted << " #" << i;
        }
    }
}

// The total is the size of the answer query_index would give, not the number of matching names:
// for "-" it is 50000 although 60010 names match. For "/b" both the total and the list come to 10,
// fewer than the 300 asked for.
TEST(IndexQuery, FirstHitsCountUpToTheLimit) {
    SharedIndex index;
    std::vector<IndexedVolume> volumes;
    volumes.push_back(synthetic_volume("/a", numbered("hit", 60000)));
    volumes.push_back(synthetic_volume("/b", numbered("hit", 10)));
    install(index, std::move(volumes));
    for (const char* scope : {"-", "/a", "/b"}) {
        const auto first = query_index_first(index, "hit", scope, 300);
        const auto all = query_index(index, "hit", scope);
        ASSERT_TRUE(first && all);
        EXPECT_EQ(first->total, all->size()) << scope;
        EXPECT_TRUE(std::equal(first->hits.begin(), first->hits.end(), all->begin())) << scope;
        EXPECT_EQ(first->hits.size(), std::min<size_t>(300, all->size())) << scope;
    }
    EXPECT_EQ(query_index_first(SharedIndex(), "x", "-", 3), std::nullopt);
}

// A scope takes in volumes mounted at or below it as well as the volume that holds it: "/home/u"
// gives a.txt from "/" and b.txt from the disk mounted underneath. A trailing slash makes no
// difference. A scope in the wrong case, without a leading slash or empty finds nothing, but still
// returns a value.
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

// hid.txt has the path "/mnt/disk/hid.txt" in the volume mounted at "/", so a check of paths alone
// would let it into the answer. It must stay out when the scope is the mount point of the other
// volume, with or without a trailing slash.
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

// The scope must match whole names: "/m/Windows" leaves out "/m/WindowsApps", and "/m/Win" finds
// nothing. The scope's own entry counts as a hit if its name matches, even when it is a file.
// Doubled slashes are not folded, and a path below a file gives an empty answer. Record 15 matches
// by name but hangs from a broken chain, so it does not appear even under "/m".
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
        // Byte order, which the expected lists follow: upper case comes before lower case, and "/"
        // before letters, so what lies in "/m/Windows" precedes "/m/WindowsApps".
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(paths, c.paths) << c.scope;
    }
}

}  // namespace
}  // namespace tovimar
