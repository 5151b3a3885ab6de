/*
 * Checks an in-memory index of a volume's names: turning a record number into a path, finding
 * names by a substring, taking in file changes, and building the index through replaceable hooks.
 * Small volumes made by hand pin exact answers, with the root in record 5 and the entries counting
 * up from 6. Large ones take a run of seeded random changes, after which two ways of reading the
 * same volume have to agree. No expected state is modelled for those runs; the exact effect of a
 * change is pinned by the hand-made journal cases instead.
 */
#include "search/volume_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>

#include "search/index_build.h"
#include "search/volume_watcher.h"

namespace tovimar {
namespace {

// Slot 5 the root, then (name, parent, is_dir) from slot 6 on.
IndexedVolume make_volume(const std::string& mount,
                          std::vector<std::tuple<std::string, uint32_t, bool>> entries,
                          bool from_file_table = false) {
    // Slots 0 to 4 stay default-made, which the tests treat as free, and the root is its own
    // parent. The first entry lands in record 6 and the next in 7, so callers must give parents as
    // those final numbers.
    std::vector<MftRecord> records(6);
    records[5] = {".", 0, 5, true, true};
    for (auto& [name, parent, dir] : entries) {
        records.push_back({name, 10, parent, true, dir});
    }
    return IndexedVolume(mount, from_file_table, std::move(records));
}

// Asks three ways for the same answer: the full path, the yes-or-no check, and EntryPaths. Record
// 7 climbs 7, 6, 5 and gives "/mnt/data/Docs/Report.TXT" with its case kept. A chain that cannot
// reach the root, such as record 8 pointing at itself, has to end without a path instead of
// looping.
TEST(VolumeIndexPath, ClimbsTheParentChain) {
    auto volume = make_volume("/mnt/data", {{"Docs", 5, true},         // 6
                                            {"Report.TXT", 6, false},  // 7
                                            {"loop", 8, false},        // 8: own parent
                                            {"orphan", 99, false},     // 9: parent outside
                                            {"", 5, false}});          // 10: no name
    // With the mount at "/" the separator must not double: the child is "/etc", not "//etc".
    auto on_root = make_volume("/", {{"etc", 5, true}});
    struct Case {
        const IndexedVolume* volume;
        uint32_t record;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {&volume, 5, "/mnt/data/"},
        {&volume, 6, "/mnt/data/Docs"},
        {&volume, 7, "/mnt/data/Docs/Report.TXT"},
        {&volume, 8, std::nullopt},
        {&volume, 9, std::nullopt},
        {&volume, 10, std::nullopt},
        {&volume, 4, std::nullopt},  // free slot
        {&volume, 1000, std::nullopt},
        {&on_root, 5, "/"},
        {&on_root, 6, "/etc"},
    };
    // One object per volume, because record numbers overlap: 6 is "Docs" in one and "etc" in the
    // other. They live across the loop, so an earlier answer must not spoil a later one.
    EntryPaths paths(volume), root_paths(on_root);  // asked in the cases' order
    for (const Case& c : cases) {
        EXPECT_EQ(volume_entry_path(*c.volume, c.record), c.want) << c.record;
        EXPECT_EQ(entry_has_path(*c.volume, c.record), c.want.has_value()) << c.record;
        EXPECT_EQ((c.volume == &volume ? paths : root_paths).path(c.record), c.want) << c.record;
    }
}

TEST(VolumeIndexPath, ChainsLongerThan256NamesHaveNoPath) {
    for (int depth : {255, 256, 257}) {
        std::vector<std::tuple<std::string, uint32_t, bool>> chain;
        // Entry i lands in record 6 + i and names record 5 + i, the entry before it, as its
        // parent; entry 0 hangs off the root. The deepest record is therefore 5 + depth and has
        // `depth` names above the mount.
        for (int i = 0; i < depth; ++i) chain.emplace_back("d", i == 0 ? 5 : 5 + i, true);
        auto volume = make_volume("/m", chain);
        auto path = volume_entry_path(volume, static_cast<uint32_t>(5 + depth));
        EXPECT_EQ(path.has_value(), depth <= 256) << depth;
        EntryPaths paths(volume);
        // Asks for the parent folder first, whose chain is one name shorter. At depth 257 the
        // parent has 256 names and still gets a path, while its child must get none: a folder path
        // already worked out may not carry a record past the limit.
        EXPECT_EQ(paths.path(static_cast<uint32_t>(4 + depth)).has_value(), depth <= 257);
        EXPECT_EQ(paths.path(static_cast<uint32_t>(5 + depth)), path) << depth;
        if (path) {
            // Two bytes for "/m" and two for each "/d", so depth 255 gives 512.
            EXPECT_EQ(path->size(), 2 + 2 * depth);
        }
    }
}

TEST(VolumeIndexScan, FindsLowerCaseSubstrings) {
    auto volume = make_volume("/m", {{"Alpha.txt", 5, false},          // 6
                                     {"beta", 5, false},               // 7
                                     {"ALPHABET", 5, false},           // 8
                                     {"\xc3\x89t\xc3\xa9", 5, false},  // 9: Été
                                     {"gamma", 5, false}});            // 10
    // Both spellings are kept: paths show the name as it was given, scans compare the lowered one.
    // Needles must already be in lower case.
    EXPECT_EQ(volume.name(6), "Alpha.txt");
    EXPECT_EQ(volume.lowered_name(6), "alpha.txt");
    EXPECT_EQ(volume.name(7), "beta");
    struct Case {
        std::string needle;
        std::vector<uint32_t> want;
    };
    // The explicit length 3 keeps the zero byte inside the needle. Made from the literal alone,
    // the string would end after "a" and match four records.
    const Case cases[] = {
        {"alpha", {6, 8}},    {"bet", {7, 8}}, {"\xc3\xa9t\xc3\xa9", {9}},
        {"a", {6, 7, 8, 10}}, {"zzz", {}},     {std::string("a\0b", 3), {}},
        {"t", {6, 7, 8, 9}},
    };
    for (const Case& c : cases) EXPECT_EQ(scan_volume(volume, c.needle), c.want) << c.needle;
    // An empty needle matches whatever is in use: the five entries and the root make 6, and the
    // free slots stay out.
    EXPECT_EQ(scan_volume(volume, "").size(), 6u);
}

TEST(VolumeIndexScan, ALimitKeepsTheFirstRecordsRenamedOnesIncluded) {
    IndexState state;
    state.volumes.push_back(make_volume("/m", {{"x1", 5, false},     // 6
                                               {"a2", 5, false},     // 7
                                               {"a3", 5, false},     // 8
                                               {"a4", 5, false}}));  // 9
    // Renamed after the build, and out of record order.
    apply_usn_change(state, 0, {"za9", 9, 5, false, false});
    apply_usn_change(state, 0, {"a1", 6, 5, false, false});
    const IndexedVolume& v = state.volumes[0];
    struct Case {
        std::string needle;
        size_t limit;
        std::vector<uint32_t> want;
    };
    // Records 6 to 9 are now called a1, a2, a3 and za9. For "a" with limit 1 the answer has to be
    // 6, though a scan that took the untouched names first would stop at 7. "4" finds nothing
    // because "a4" is gone, and the empty needle counts the root, record 5, first.
    const Case cases[] = {
        {"a", 0, {}},  {"a", 1, {6}},   {"a", 2, {6, 7}}, {"a", 10, {6, 7, 8, 9}},
        {"3", 1, {8}}, {"", 2, {5, 6}}, {"9", 5, {9}},    {"4", 5, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan_volume(v, c.needle, c.limit), c.want) << c.needle << " " << c.limit;
    }
}

// The hits by looking at every record's name, in record order, the first `limit` of them.
std::vector<uint32_t> plain_scan(const IndexedVolume& volume, std::string_view needle,
                                 size_t limit) {
    std::vector<uint32_t> out;
    for (uint32_t r = 0; r < volume.record_count() && out.size() < limit; ++r) {
        // A deleted record keeps its name, so the in-use check is what keeps it out of the hits.
        if (volume.in_use(r) && volume.lowered_name(r).find(needle) != std::string_view::npos) {
            out.push_back(r);
        }
    }
    return out;
}

// Creates, renames and deletes in the root and "folder0".."folder3", as the watcher applies them;
// new names are a word, "+" and the step.
void apply_random_changes(IndexState& state, std::mt19937& random, int steps,
                          const std::vector<std::string>& words) {
    IndexedVolume& volume = state.volumes[0];
    // Taken before the first change: creates may raise the count, but records past this bound are
    // not picked for a rename or delete.
    const size_t built = volume.record_count();
    // Gives the folder relative to the volume root: empty for parent 5, otherwise the parent's own
    // name, which is the whole relative path of a folder directly under the root.
    const auto folder_of = [&](uint32_t record) {
        const uint32_t parent = volume.parent(record);
        return parent == 5 ? std::string() : std::string(volume.name(parent));
    };
    for (int step = 0; step < steps; ++step) {
        // Picks from 10 up to the last record built. The four folders lie below that, so they keep
        // their names and places and later events can go on naming them.
        const uint32_t record = static_cast<uint32_t>(10 + random() % (built - 10));
        // The step number keeps a new name different from those of other steps. Built names
        // contain no "+", so a needle such as "+1" can match only names given here.
        const std::string name = words[random() % words.size()] + "+" + std::to_string(step);
        const std::string folder = random() % 2 ? "" : "folder" + std::to_string(random() % 4);
        switch (random() % 3) {
            case 0:
                apply_fs_event(state, 0,
                               {.kind = FsEvent::Kind::Created, .folder = folder, .name = name});
                break;
            case 1:
                // An earlier step may have deleted this record. Its name and parent would then
                // describe a file that is gone, so the step does nothing.
                if (!volume.in_use(record)) break;
                apply_fs_event(state, 0,
                               {.kind = FsEvent::Kind::Renamed,
                                .folder = folder,
                                .name = name,
                                .old_folder = folder_of(record),
                                .old_name = std::string(volume.name(record))});
                break;
            default:
                if (!volume.in_use(record)) break;
                apply_fs_event(state, 0,
                               {.kind = FsEvent::Kind::Deleted,
                                .folder = folder_of(record),
                                .name = std::string(volume.name(record))});
        }
    }
}

TEST(VolumeIndexScan, PartsOnSeveralCoresGiveThePlainHitsAfterRandomChanges) {
    // 1,000,000 names (about 20 MiB, scanned in parts) in the root and four folders.
    std::mt19937 random(47);
    const std::vector<std::string> words = {"Report", "photo",       "build", "Mail",
                                            "x",      "caf\xc3\xa9", "zq",    "notes"};
    std::vector<std::tuple<std::string, uint32_t, bool>> entries;
    for (uint32_t folder = 0; folder < 4; ++folder) {
        entries.emplace_back("folder" + std::to_string(folder), 5, true);  // records 6 to 9
    }
    // Files start at record 10, behind the folders. About half lie in the root, the others in
    // records 6 to 9.
    for (uint32_t i = 0; i < 1'000'000; ++i) {
        entries.emplace_back(words[random() % 8] + std::string("-") + std::to_string(random()),
                             random() % 2 ? 5 : 6 + random() % 4, false);
    }
    IndexState state;
    state.volumes.push_back(make_volume("/m", std::move(entries)));
    IndexedVolume& volume = state.volumes[0];

    // The changes come between build and scans, so the hits have to combine built and changed
    // names and still be in record order.
    apply_random_changes(state, random, 3000, words);
    // About one name in eight begins with "Report", some 125,000, so the limit of 50,000 cuts that
    // list while the last limit leaves it whole.
    for (const std::string needle :
         {"report", "x", "zq", "7", "42", "+1", "caf\xc3\xa9-9", "photo-12345", "no such name"}) {
        for (const size_t limit : {size_t{1}, size_t{10}, size_t{1000}, size_t{50000},
                                   std::numeric_limits<size_t>::max()}) {
            EXPECT_EQ(volume.scan(needle, limit), plain_scan(volume, needle, limit))
                << needle << " " << limit;
        }
    }
}

TEST(VolumeIndexPath, KeptFolderPathsGiveEachRecordsPathAfterRandomChanges) {
    // Folders two deep and files among them, then creates, renames (which move records between
    // folders) and deletes; every record asked in record order, then in a shuffled order.
    std::mt19937 random(53);
    const std::vector<std::string> words = {"Report", "photo", "x", "caf\xc3\xa9"};
    std::vector<std::tuple<std::string, uint32_t, bool>> entries;
    for (uint32_t folder = 0; folder < 4; ++folder) {
        entries.emplace_back("folder" + std::to_string(folder), 5, true);  // records 6 to 9
    }
    for (uint32_t folder = 0; folder < 40; ++folder) {
        entries.emplace_back("sub" + std::to_string(folder), 6 + folder % 4, true);  // 10 to 49
    }
    // About one file in eight goes into the root, the others into one of the 44 folders in records
    // 6 to 49.
    for (uint32_t i = 0; i < 20'000; ++i) {
        entries.emplace_back(words[random() % 4] + std::to_string(i),
                             random() % 8 == 0 ? 5 : 6 + random() % 44, false);
    }
    IndexState state;
    state.volumes.push_back(make_volume("/m", std::move(entries)));
    apply_random_changes(state, random, 3000, words);
    const IndexedVolume& volume = state.volumes[0];

    // Two numbers past the end are added, so both ways are also asked about records that do not
    // exist. The free slots 0 to 4 are in the list too.
    std::vector<uint32_t> records(volume.record_count() + 2);
    std::iota(records.begin(), records.end(), 0u);
    EntryPaths in_order(volume);
    for (const uint32_t record : records) {
        // ASSERT stops at the first difference, since one wrong folder path would repeat for the
        // files below it.
        ASSERT_EQ(in_order.path(record), volume_entry_path(volume, record)) << record;
    }
    std::shuffle(records.begin(), records.end(), random);
    // A new object, because the first has already met the records in order. Shuffled, a file is
    // often asked for before its folder.
    EntryPaths shuffled(volume);
    for (const uint32_t record : records) {
        ASSERT_EQ(shuffled.path(record), volume_entry_path(volume, record)) << record;
    }
}

TEST(VolumeIndexScan, RareNeedlesLookUpTheirNamesAndGiveThePlainHits) {
    // 60,000 names of a word and a number: a needle of three bytes or more whose rarest
    // sequence lies in few names looks only at those; renamed, new and deleted ones count as
    // they are now.
    std::mt19937 random(4711);
    const std::vector<std::string> words = {"Invoice", "IMG_", "tax", "caf\xc3\xa9", "a", "Zebra"};
    std::vector<std::tuple<std::string, uint32_t, bool>> entries;
    for (uint32_t folder = 0; folder < 4; ++folder) {
        entries.emplace_back("folder" + std::to_string(folder), 5, true);
    }
    // Names can repeat, even within one folder, and an event may then reach either record. The
    // comparison still holds, because both scans read whatever state results.
    for (uint32_t i = 0; i < 60'000; ++i) {
        entries.emplace_back(words[random() % words.size()] + std::to_string(random() % 100'000),
                             random() % 2 ? 5 : 6 + random() % 4, false);
    }
    entries.emplace_back("ab", 5, false);  // names shorter than a sequence
    entries.emplace_back("", 5, false);
    IndexState state;
    state.volumes.push_back(make_volume("/m", std::move(entries)));
    apply_random_changes(state, random, 4000, words);
    const IndexedVolume& volume = state.volumes[0];
    // The accented literals are split because a hex escape takes in the hex digits after it:
    // "\xa9" followed directly by "12" would be read as one escape. "ice" lies in about a sixth of
    // the names through "Invoice", "e12" spans a word and its number, "ab" is shorter than three
    // bytes, and "zzz" occurs in no name.
    for (const std::string needle : {"invoice12", "img_9999", "zebra0",
                                     "caf\xc3\xa9"
                                     "12",
                                     "tax+1", "a+39", "+123", "e12", "ab", "ice", "no such", "zzz",
                                     "\xc3\xa9"
                                     "5"}) {
        for (const size_t limit :
             {size_t{1}, size_t{7}, size_t{500}, std::numeric_limits<size_t>::max()}) {
            EXPECT_EQ(volume.scan(needle, limit), plain_scan(volume, needle, limit))
                << needle << " " << limit;
        }
    }
}

// Takes one volume through changes in a fixed order, where later counts rest on the earlier steps.
// The last flag of a change marks a delete.
TEST(VolumeIndexChanges, ApplyTheRulesOfTheJournal) {
    IndexState state;
    state.volumes.push_back(make_volume("/m", {{"a", 5, false}}, true));  // records 5, 6
    // Set by hand because no build has run here; the changes then have to keep it in step. It
    // starts at 2, for the root and "a".
    state.total_in_use = state.volumes[0].in_use_count();
    ASSERT_EQ(state.total_in_use, 2u);
    IndexedVolume& v = state.volumes[0];

    // A record one past the end grows the lists by exactly one.
    apply_usn_change(state, 0, {"New File", 7, 5, false, false});
    EXPECT_EQ(v.record_count(), 8u);
    EXPECT_EQ(state.total_in_use, 3u);
    EXPECT_EQ(volume_entry_path(v, 7), "/m/New File");
    EXPECT_TRUE(entry_has_path(v, 7));
    EXPECT_EQ(scan_volume(v, "new"), std::vector<uint32_t>{7});

    // Created, then deleted before anyone looked: the count ends where it started.
    apply_usn_change(state, 0, {"tmp", 9, 5, false, false});
    apply_usn_change(state, 0, {"tmp", 9, 5, false, true});
    EXPECT_EQ(state.total_in_use, 3u);
    // Record 9 skipped slot 8, so the lists grew from 8 to 10 and slot 8 was made as a free one.
    EXPECT_EQ(v.record_count(), 10u);
    EXPECT_FALSE(v.in_use(8));
    EXPECT_EQ(scan_volume(v, "tmp"), std::vector<uint32_t>{});

    // A rename keeps the record and takes the new name; the old one no longer matches.
    apply_usn_change(state, 0, {"Renamed", 6, 5, false, false});
    EXPECT_EQ(state.total_in_use, 3u);
    // Record 6 still matches "a", but now through the "a" in "renamed".
    EXPECT_EQ(scan_volume(v, "a"), std::vector<uint32_t>{6});
    EXPECT_EQ(scan_volume(v, "renamed"), std::vector<uint32_t>{6});
    EXPECT_EQ(v.name(6), "Renamed");

    // References past 0x3FFFFFF change nothing; the high 16 bits are not the record.
    apply_usn_change(state, 0, {"far", 0x4000000, 5, false, false});
    apply_usn_change(state, 0, {"seq", (uint64_t{7} << 48) | 11, 5, false, false});
    // Record 11 takes the count from 10 to 12. Had 0x4000000 been accepted, the lists would hold
    // over 67 million slots.
    EXPECT_EQ(v.record_count(), 12u);
    EXPECT_EQ(v.name(11), "seq");
    EXPECT_EQ(state.total_in_use, 4u);

    // Deleting twice counts once; the name stays.
    apply_usn_change(state, 0, {"", 7, 5, false, true});
    apply_usn_change(state, 0, {"", 7, 5, false, true});
    EXPECT_EQ(state.total_in_use, 3u);
    EXPECT_EQ(v.name(7), "New File");
    EXPECT_EQ(volume_entry_path(v, 7), std::nullopt);
    EXPECT_FALSE(entry_has_path(v, 7));

    // The (folder, name) table follows renames and deletes.
    EXPECT_EQ(v.find_child(5, "Renamed"), 6u);
    EXPECT_EQ(v.find_child(5, "a"), std::nullopt);
    EXPECT_EQ(v.find_child(5, "New File"), std::nullopt);
    // The record comes back into use after lookups have been made, so the child table has to take
    // in this change too.
    apply_usn_change(state, 0, {"New File", 7, 5, false, false});
    EXPECT_EQ(v.find_child(5, "New File"), 7u);
    // Unlike a scan, a child lookup minds upper and lower case.
    EXPECT_EQ(v.find_child(5, "new file"), std::nullopt);
}

TEST(VolumeIndexChanges, ChildTableGrowsWithCreates) {
    IndexState state;
    state.volumes.push_back(make_volume("/m", {}));
    // The root alone is in use at the start.
    state.total_in_use = 1;
    IndexedVolume& v = state.volumes[0];
    EXPECT_EQ(v.find_child(5, "x"), std::nullopt);  // builds the table
    // Creates records 6 to 505 once a lookup has been made. The names are checked after the last
    // create, so growth must not lose the early ones.
    for (uint32_t i = 0; i < 500; ++i) {
        apply_usn_change(state, 0, {"f" + std::to_string(i), 6 + i, 5, false, false});
    }
    for (uint32_t i = 0; i < 500; ++i) EXPECT_EQ(v.find_child(5, "f" + std::to_string(i)), 6 + i);
    EXPECT_EQ(state.total_in_use, 501u);
}

TEST(VolumeIndexBuild, LeavesOutFailingLoadersAndEndsWithCodeThreeWhenNothingLoaded) {
    auto ok_loader = [](const VolumeToIndex& target, const std::atomic<bool>&) {
        return std::optional<IndexedVolume>(make_volume(target.mount_point, {{"x", 5, false}}));
    };
    struct Case {
        const char* what;
        std::vector<std::string> mounts;  // "fail" and "throw" name failing loaders
        std::vector<std::string> want;
        int want_exit;
    };
    const Case cases[] = {
        {"all load", {"/", "/data"}, {"/", "/data"}, -1},
        {"failing left out", {"/", "fail", "/data"}, {"/", "/data"}, -1},
        {"throwing left out", {"throw", "/data"}, {"/data"}, -1},
        {"none left", {"fail", "throw"}, {}, 3},
        {"no volumes", {}, {}, 3},
    };
    for (const Case& c : cases) {
        SharedIndex index;
        std::atomic<bool> cancel{false};
        // Stays -1 when the exit hook is not called.
        int exit_code = -1;
        std::vector<size_t> watchers;
        IndexBuildHooks hooks;
        hooks.volumes = [&] {
            std::vector<VolumeToIndex> targets;
            for (auto& m : c.mounts) targets.push_back({m, "", false});
            return targets;
        };
        hooks.load = [&](const VolumeToIndex& target,
                         const std::atomic<bool>& flag) -> std::optional<IndexedVolume> {
            if (target.mount_point == "fail") return std::nullopt;
            if (target.mount_point == "throw") throw std::runtime_error("loader broke");
            return ok_loader(target, flag);
        };
        // Notes the code and returns, which lets the test look at the index after a build that
        // asked to end the process.
        hooks.exit_process = [&](int code) { exit_code = code; };
        hooks.start_watcher = [&](SharedIndex&, size_t i) { watchers.push_back(i); };
        build_volume_index(index, cancel, hooks);
        // The flag has to be cleared in the cases without a loaded volume as well, or a reader
        // would go on waiting for a build that is over.
        EXPECT_FALSE(index.building.load()) << c.what;
        EXPECT_EQ(exit_code, c.want_exit) << c.what;
        std::vector<std::string> got;
        // The state may be absent when nothing loaded; `got` then stays empty, as those cases
        // want.
        if (index.state) {
            for (auto& v : index.state->volumes) got.push_back(v.mount_point());
            // Two records in use per volume: the root and "x".
            EXPECT_EQ(index.state->total_in_use, 2 * got.size()) << c.what;
        }
        // Order counts: the mounts come out as they were listed, even when one between them was
        // left out.
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(watchers.size(), c.want.size()) << c.what;
    }
}

}  // namespace
}  // namespace tovimar
