/*
 * Tests the NTFS reader without a real volume, from bytes laid out in memory. The order follows
 * the reader's own layers: finding the record layout, undoing the sector fixups, decoding run
 * lists, turning records into names and sizes, and last reading a whole small image from disk.
 * Most record tests build records with make_record, overwrite single fields where damage or a link
 * between records is wanted, and pass them to the parser back to back. A record's place in that
 * sequence is its number, so inserting or moving one changes what parents and base references
 * point to.
 */
#include "preview/ntfs_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "preview/ntfs_record_builder.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::file_name_attr;
using testing::make_record;
using testing::nonresident_data_attr;
using testing::put16;
using testing::put32;
using testing::put64;
using testing::RecordFields;
using testing::resident_data_attr;

// Record number of the root folder. Names given this parent lie at the top of the volume.
constexpr uint64_t kRoot = 5;

// Joins the records into one chunk and parses it with a record size of 1024, a stride of 512 and
// room for a million records. The cluster size matters only where a stream is counted by its runs.
NtfsFileTable parse_table(const std::vector<std::vector<uint8_t>>& records,
                          uint64_t cluster = 4096) {
    FileTableParser parser({1024, 512}, cluster, 1'000'000);
    std::vector<uint8_t> all;
    for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
    parser.parse_record_chunk(all);
    return parser.take_table();
}

// `records` as records 16 on, past the volume's own ones.
constexpr uint32_t kUser = 16;
// Sixteen free records go in front, so the first one passed in becomes record 16. Further names
// are not collected for the volume's own records, so tests of links must come through here.
NtfsFileTable parse_user_table(std::vector<std::vector<uint8_t>> records) {
    records.insert(records.begin(), kUser, make_record({.flags = 0}));
    return parse_table(records);
}

// No free records are put in front here: the first record passed in is record 0.
std::vector<MftRecord> parse_one(const std::vector<std::vector<uint8_t>>& records,
                                 uint64_t cluster = 4096) {
    return parse_table(records, cluster).records;
}

// The further names of a table as "parent:name", sorted.
std::vector<std::string> link_names(const NtfsFileTable& table) {
    std::vector<std::string> out;
    for (const MftRecord& link : table.links) {
        out.push_back(std::to_string(link.parent) + ":" + link.name);
    }
    // Sorted as text, not by number: "10:third" comes before "9:elsewhere".
    std::sort(out.begin(), out.end());
    return out;
}

TEST(NtfsReaderLayout, RecordSizeAndStride) {
    struct Case {
        uint32_t size;
        uint32_t stride;
        uint32_t size_field;
        uint32_t want_size;
        uint32_t want_stride;
    };
    const Case cases[] = {
        {1024, 512, 0, 1024, 512},     // the usual layout
        {1024, 512, 3000, 1024, 512},  // odd size field read as 1024
        {1024, 1024, 0, 1024, 1024},   // only a 1024 stride passes
        {4096, 4096, 0, 4096, 4096},   // 4096-byte sectors
        {2048, 512, 0, 2048, 512},
    };
    for (const Case& c : cases) {
        auto bytes = make_record({.size = c.size, .stride = c.stride, .size_field = c.size_field});
        // The size field can be changed after the record is built because the fixups touch only
        // the last two bytes of each sector.
        if (c.size_field == 3000) put32(bytes, 28, 3000);
        // Pads the smaller records, so every case offers at least 4096 bytes to look at.
        bytes.resize(std::max<size_t>(bytes.size(), 4096));
        auto layout = detect_file_record_layout(bytes);
        ASSERT_TRUE(layout) << c.size << "/" << c.stride;
        EXPECT_EQ(layout->record_size, c.want_size);
        EXPECT_EQ(layout->stride, c.want_stride);
    }
    auto zero_size = make_record({});
    // A size field of 0 does not reject the record; the size is then found as 1024.
    put32(zero_size, 28, 0);
    ASSERT_TRUE(detect_file_record_layout(zero_size));
    EXPECT_EQ(detect_file_record_layout(zero_size)->record_size, 1024u);

    auto bad = make_record({});
    // Both sector ends are spoiled, so neither a stride of 512 nor one of 1024 can match.
    put16(bad, 510, 0x1234);  // a torn sector
    put16(bad, 1022, 0x1234);
    EXPECT_FALSE(detect_file_record_layout(bad));
    // One byte less than the smallest sector.
    EXPECT_FALSE(detect_file_record_layout(std::vector<uint8_t>(511, 0)));
}

TEST(NtfsReaderFixups, RejectsWhatDoesNotFit) {
    auto good = make_record({});
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        uint32_t stride;
        bool ok;
    };
    // Bytes 4 and 6 hold the offset and the entry count of the fixup array. A record of two
    // sectors has 3 entries, the check number and one per sector. An offset of 1020 puts those 6
    // bytes past 1024, and a count of 4 asks for a third sector ending at 1536.
    const Case cases[] = {
        {"intact", [](auto&) {}, 512, true},
        {"stride under 512", [](auto&) {}, 256, false},
        {"no signature", [](auto& r) { r[0] = 'X'; }, 512, false},
        {"one entry", [](auto& r) { put16(r, 6, 1); }, 512, false},
        {"array past the end", [](auto& r) { put16(r, 4, 1020); }, 512, false},
        {"sector past the record", [](auto& r) { put16(r, 6, 4); }, 512, false},
        {"sequence mismatch", [](auto& r) { r[1023] ^= 0xFF; }, 512, false},
    };
    for (const Case& c : cases) {
        // Every case damages its own copy, since both the damage and the fixups change the record
        // in place.
        auto r = good;
        c.damage(r);
        EXPECT_EQ(apply_record_fixups(r, c.stride), c.ok) << c.what;
    }
    // Seven bytes end in the middle of the entry count.
    std::vector<uint8_t> tiny(7, 0);
    EXPECT_FALSE(apply_record_fixups(tiny, 512));
}

TEST(NtfsReaderRuns, ParsesRunLists) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Start cluster and length of each run. The starts are absolute here, while the bytes
        // store each as a signed distance from the one before.
        std::vector<std::pair<uint64_t, uint64_t>> want;
    };
    // The low half of a header byte tells how many length bytes follow, the high half how many
    // offset bytes. So 21 10 00 01 is 0x10 clusters at 0x100. An offset of F0 is -16 and leads
    // from 0x40 back to 0x30. A header of 01 has no offset and is a hole, so the next distance
    // still counts from 0x40. A run of length 0 is dropped but moves the position, which is why
    // the following one starts at 0x41.
    const Case cases[] = {
        {"one run", {0x21, 0x10, 0x00, 0x01, 0x00}, {{0x100, 0x10}}},
        {"header 0 ends", {0x00, 0x21, 0x10, 0x00, 0x01}, {}},
        {"length size 0 ends", {0x20, 0x00, 0x01}, {}},
        {"backwards run", {0x11, 0x04, 0x40, 0x11, 0x02, 0xF0, 0x00}, {{0x40, 4}, {0x30, 2}}},
        {"sparse run skipped, cluster kept",
         {0x11, 0x04, 0x40, 0x01, 0x08, 0x11, 0x02, 0x10, 0x00},
         {{0x40, 4}, {0x50, 2}}},
        {"run past the end ends", {0x11, 0x04, 0x40, 0x31, 0x02, 0x10}, {{0x40, 4}}},
        {"zero length not listed", {0x11, 0x00, 0x40, 0x11, 0x01, 0x01, 0x00}, {{0x41, 1}}},
        {"cluster at or below 0 not listed", {0x11, 0x01, 0x80, 0x00}, {}},
        {"huge length kept",
         {0x18, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x00},
         {{1, 0x7FFFFFFFFFFFFFFFull}}},
    };
    for (const Case& c : cases) {
        auto runs = parse_data_runs(c.bytes);
        // Plain pairs can be compared and printed by the test library.
        std::vector<std::pair<uint64_t, uint64_t>> got;
        for (auto r : runs) got.emplace_back(r.start_cluster, r.length);
        EXPECT_EQ(got, c.want) << c.what;
    }
}

TEST(NtfsReaderRecords, ChoosesNamesByNamespace) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::u16string, uint8_t>> names;
        std::string want;
        std::vector<std::string> links = {};  // every other name but DOS ones, "5:name"
    };
    // The number after each name is its namespace: 0 POSIX, 1 Win32, 2 DOS, 3 Win32 and DOS in
    // one. POSIX wins over Win32 in either order, and among equals the later one wins. The names
    // that lose become links, except DOS names, which appear nowhere. Names are UTF-16: a
    // surrogate pair becomes one four-byte character, and a lone surrogate becomes U+FFFD.
    const Case cases[] = {
        {"win32 beats dos", {{u"LONGNA~1", 2}, {u"Long name.txt", 1}}, "Long name.txt"},
        {"win32+dos name", {{u"short.txt", 3}}, "short.txt"},
        {"posix beats win32", {{u"Win", 1}, {u"posix", 0}}, "posix", {"5:Win"}},
        {"later of equal rank wins", {{u"one", 0}, {u"two", 0}}, "two", {"5:one"}},
        {"win32 after posix loses", {{u"posix", 0}, {u"Win", 1}}, "posix", {"5:Win"}},
        {"hard links",
         {{u"a", 0}, {u"LONGNA~1", 2}, {u"b", 0}, {u"Long name", 1}, {u"c", 0}},
         "c",
         {"5:Long name", "5:a", "5:b"}},
        {"the same name twice is one", {{u"same", 0}, {u"same", 0}}, "same"},
        {"dos only: no name", {{u"DOS~1", 2}}, ""},
        {"slash and nul replaced, backslash kept",
         {{std::u16string(u"a/b\\c") + u'\0', 0}},
         "a_b\\c_"},
        {"unicode", {{u"caf\u00e9 \u65e5\u672c", 1}}, "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"},
        {"astral pair", {{u"\U0001F600", 0}}, "\xf0\x9f\x98\x80"},
        {"unpaired surrogate", {{std::u16string(1, char16_t(0xD800)) + u"x", 0}}, "\xef\xbf\xbdx"},
    };
    for (const Case& c : cases) {
        // Each name becomes an attribute of the same record, in the order listed, since the order
        // decides between equal ranks.
        RecordFields target;
        for (const auto& [name, ns] : c.names)
            target.attrs.push_back(file_name_attr(kRoot, name, ns));
        const NtfsFileTable table = parse_user_table({make_record(target)});
        const auto& records = table.records;
        ASSERT_EQ(records.size(), kUser + 1);
        EXPECT_TRUE(records[kUser].in_use) << c.what;
        EXPECT_EQ(records[kUser].name, c.want) << c.what;
        // A record without a usable name keeps parent 0 and so does not show up under the root.
        EXPECT_EQ(records[kUser].parent, c.want.empty() ? 0u : 5u) << c.what;
        EXPECT_EQ(link_names(table), c.links) << c.what;
    }
}

TEST(NtfsReaderRecords, FurtherNamesCarryTheirRecordsFacts) {
    // A folder with a name in another folder too, and one of its names kept in an extension.
    auto folder = make_record(
        {.flags = 3,
         .attrs = {file_name_attr(kRoot, u"dir", 3), file_name_attr(kRoot + 4, u"elsewhere", 0)}});
    auto ext = make_record({.attrs = {file_name_attr(kRoot + 5, u"third", 0)}});
    // Offset 32 holds the base reference. The folder is record 16, so this extension adds its name
    // to it.
    put64(ext, 32, kUser);
    auto free_base = make_record({.attrs = {file_name_attr(kRoot, u"lost", 0)}});
    put64(free_base, 32, kUser + 3);  // extends a free record
    auto system = make_record({.attrs = {file_name_attr(kRoot, u"$LogFile", 3)}});
    auto claims_system = make_record({.attrs = {file_name_attr(kRoot, u"mine", 0)}});
    put64(claims_system, 32, 2);  // no further name for the volume's own records
    // Here the first record is number 0, which makes the system file record 2 and the one claiming
    // it record 3.
    const NtfsFileTable table =
        parse_table({make_record({.flags = 0}), make_record({.flags = 0}), system, claims_system});
    EXPECT_TRUE(table.links.empty());
    const NtfsFileTable user =
        parse_user_table({folder, ext, free_base, make_record({.flags = 0})});
    // The folder has two names in its own record; the one of namespace 3 stays although a POSIX
    // name follows it.
    EXPECT_EQ(user.records[kUser].name, "dir");
    EXPECT_EQ(link_names(user), (std::vector<std::string>{"10:third", "9:elsewhere"}));
    // "third" comes from a record without the folder flag, so being a folder here shows that the
    // flag is taken from the base.
    for (const MftRecord& link : user.links) {
        EXPECT_TRUE(link.in_use && link.is_dir) << link.name;
    }
    // The extension of a free record is counted too, although its name "lost" is dropped.
    EXPECT_EQ(user.extension_records, 2u);
}

TEST(NtfsReaderRecords, TheTablesBitmapBoundsTheRead) {
    std::vector<uint8_t> zeros(8u << 20);  // 8192 records of nothing
    // Records 0 to 9 marked: nothing past record 9 is taken.
    FileTableParser bounded({1024, 512}, 4096, 1'000'000);
    // The lowest bit comes first: FF marks records 0 to 7 and 02 marks record 9. The last marked
    // record sets the end, so ten slots remain.
    bounded.use_bitmap({0xFF, 0x02, 0x00});
    bounded.parse_record_chunk(zeros);
    EXPECT_TRUE(bounded.finished());
    EXPECT_FALSE(bounded.damage());
    EXPECT_EQ(bounded.take_records().size(), 10u);
    // Every record marked and none readable: the table is damaged, and reading stops early.
    FileTableParser hostile({1024, 512}, 4096, 1'000'000);
    // Enough map bytes to mark every record up to the parser's limit of a million.
    hostile.use_bitmap(std::vector<uint8_t>(1'000'000 / 8, 0xFF));
    hostile.parse_record_chunk(zeros);
    EXPECT_TRUE(hostile.finished());
    ASSERT_TRUE(hostile.damage());
    EXPECT_EQ(*hostile.damage(), "records 0 to 4095 are marked in use but cannot be read");
    // Reading stops after 4096 unreadable records, half of the 8192 supplied.
    EXPECT_EQ(hostile.take_records().size(), 4096u);
    // Free records in between do not count; without any map a long unreadable stretch ends the
    // table as it stands.
    FileTableParser sparse({1024, 512}, 4096, 1'000'000);
    // One record in eight is marked, so the 8192 records hold only 1024 marked ones, too few to
    // report damage.
    sparse.use_bitmap(std::vector<uint8_t>(1'000'000 / 8, 0x01));
    sparse.parse_record_chunk(zeros);
    EXPECT_FALSE(sparse.damage());
    FileTableParser unmapped({1024, 512}, 4096, 1'000'000);
    unmapped.parse_record_chunk(zeros);
    EXPECT_TRUE(unmapped.finished());
    EXPECT_FALSE(unmapped.damage());
    EXPECT_EQ(unmapped.take_records().size(), 4096u);
}

TEST(NtfsReaderRecords, CountsStreams) {
    // Runs: 3 clusters at 0x40, a sparse gap, 2 clusters.
    const std::vector<uint8_t> sparse_runs = {0x11, 0x03, 0x40, 0x01, 0x05, 0x11, 0x02, 0x10};
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> attrs;
        uint64_t want;
    };
    // An ordinary stream counts with its allocated size. A sparse or compressed one counts the
    // clusters of its runs without the hole: (3 + 2) * 4096 = 20480 instead of 1 MiB. A sum that
    // would overflow stays at the largest value.
    const Case cases[] = {
        {"resident", {resident_data_attr(100)}, 100},
        {"non-resident allocated", {nonresident_data_attr(8192, {0x11, 0x02, 0x40})}, 8192},
        {"named stream counted too",
         {resident_data_attr(100), resident_data_attr(7, u"extra")},
         107},
        {"sparse counts its clusters",
         {nonresident_data_attr(1 << 20, sparse_runs, 0x8000)},
         5 * 4096},
        {"compressed counts its clusters",
         {nonresident_data_attr(1 << 20, sparse_runs, 0x0001)},
         5 * 4096},
        {"$Bad not counted",
         {resident_data_attr(5), nonresident_data_attr(1 << 30, {}, 0, u"$Bad")},
         5},
        {"bad not counted", {nonresident_data_attr(1 << 30, {}, 0, u"BAD")}, 0},
        {"saturates", {nonresident_data_attr(~0ull, {}), nonresident_data_attr(10, {})}, ~0ull},
    };
    for (const Case& c : cases) {
        RecordFields target{.attrs = c.attrs};
        // The name goes in front of the streams, so the record looks like an ordinary file.
        target.attrs.insert(target.attrs.begin(), file_name_attr(kRoot, u"f", 1));
        auto records = parse_one({make_record(target)});
        EXPECT_EQ(records[0].size, c.want) << c.what;
    }
    // A file named "$BadClus", in whatever case, counts as 0, including its unnamed stream of 10
    // bytes.
    RecordFields bad_clus{.attrs = {file_name_attr(kRoot, u"$badclus", 3), resident_data_attr(10),
                                    nonresident_data_attr(1 << 20, {}, 0, u"$Bad")}};
    EXPECT_EQ(parse_one({make_record(bad_clus)})[0].size, 0u);
}

TEST(NtfsReaderRecords, ExtensionRecordsJoinTheirBase) {
    auto base = make_record({.attrs = {file_name_attr(kRoot, u"base", 1), resident_data_attr(10)}});
    auto ext = make_record(
        {.base_ref = 0,
         .attrs = {resident_data_attr(0, u"s"), nonresident_data_attr(4096, {0x11, 1, 0x40})}});
    put64(ext, 32, 2);  // base record 2 (the fixups do not touch offset 32)

    // Extension (record 0) before its base (record 2), and after it (record 3).
    auto before = parse_one({ext, make_record({.flags = 0}), base});
    EXPECT_EQ(before[2].size, 10u + 4096u);
    EXPECT_EQ(before[2].name, "base");
    EXPECT_FALSE(before[0].in_use);
    EXPECT_EQ(before[0].name, "");

    auto after = parse_one({make_record({.flags = 0}), make_record({.flags = 0}), base, ext});
    EXPECT_EQ(after[2].size, 10u + 4096u);
    EXPECT_FALSE(after[3].in_use);

    // A base without names takes the names kept in its extension records.
    auto nameless = make_record({.attrs = {resident_data_attr(1)}});
    // Parent 6 instead of the root shows that the parent is taken over together with the name.
    auto names = make_record({.attrs = {file_name_attr(kRoot + 1, u"link", 0)}});
    put64(names, 32, 0);
    put64(names, 32, 1);
    auto linked = parse_one({make_record({.flags = 0}), nameless, names});
    EXPECT_EQ(linked[1].name, "link");
    EXPECT_EQ(linked[1].parent, 6u);

    // Sequence bits in 32..47 make the reference unusable.
    auto odd = ext;
    // The low half still says record 2, but bit 33 is set, so the streams are not joined and the
    // size stays at 10.
    put64(odd, 32, (uint64_t{1} << 33) | 2);
    EXPECT_EQ(parse_one({odd, make_record({.flags = 0}), base})[2].size, 10u);
}

TEST(NtfsReaderRecords, DamagedAndFreeRecordsKeepDefaultSlots) {
    auto good = make_record({.flags = 3, .attrs = {file_name_attr(kRoot, u"dir", 1)}});
    auto torn = good;
    // Changes the last byte of the second sector, so the check number no longer matches.
    torn[1023] ^= 1;
    auto free_record = make_record({.flags = 0, .attrs = {file_name_attr(kRoot, u"gone", 1)}});
    auto lying_length = good;
    // The first attribute starts at 56 and has its length at 4. The record itself stays in use,
    // but nothing can be read from it.
    put32(lying_length, 56 + 4, 0xFFFF);  // first attribute runs past the record
    auto huge_name = make_record({.attrs = {file_name_attr(kRoot, u"x", 1)}});
    // The value starts 24 bytes into the attribute and the name length is at 64 in it. A length of
    // 200 would need 400 bytes, while the value holds one character.
    huge_name[56 + 24 + 64] = 200;  // name length past the value
    auto records = parse_one({good, torn, free_record, lying_length, huge_name});
    // Unreadable records keep their slots; otherwise all later record numbers would shift.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_TRUE(records[0].in_use);
    EXPECT_TRUE(records[0].is_dir);
    for (int i : {1, 2}) {
        EXPECT_FALSE(records[i].in_use) << i;
        EXPECT_EQ(records[i].name, "") << i;
    }
    EXPECT_TRUE(records[3].in_use);
    EXPECT_EQ(records[3].name, "");
    EXPECT_EQ(records[4].name, "");
}

TEST(NtfsReaderChunks, RecordsCutByChunksAreCarried) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 5; ++i) {
        std::u16string name = u"n";
        name += char16_t(u'0' + i);
        auto r = make_record({.attrs = {file_name_attr(kRoot, name, 1)}});
        all.insert(all.end(), r.begin(), r.end());
    }
    // The sizes cover single bytes, one less than a record, exactly one record, and chunks ending
    // in the middle of a later one. The five records have 5120 bytes, so even 5000 cuts the last.
    for (size_t cut : {1u, 100u, 1023u, 1024u, 1500u, 5000u}) {
        FileTableParser parser({1024, 512}, 4096, 100);
        auto bytes = all;
        for (size_t at = 0; at < bytes.size(); at += cut) {
            parser.parse_record_chunk(
                std::span(bytes.data() + at, std::min(cut, bytes.size() - at)));
        }
        auto records = parser.take_records();
        ASSERT_EQ(records.size(), 5u) << cut;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(records[i].name, "n" + std::to_string(i)) << cut;
    }
    // With a limit of 2 the parser reports that it is finished although three more records follow.
    FileTableParser capped({1024, 512}, 4096, 2);
    capped.parse_record_chunk(all);
    EXPECT_TRUE(capped.finished());
    EXPECT_EQ(capped.take_records().size(), 2u);
    // A record size of 0 must give an empty table, not an endless loop over the bytes.
    FileTableParser none({0, 512}, 4096, 100);
    none.parse_record_chunk(all);
    EXPECT_TRUE(none.take_records().empty());
}

TEST(NtfsReaderRoot, RequiresRecordFive) {
    EXPECT_EQ(require_root_record(std::vector<MftRecord>(5)).error().message,
              "file table has no root directory");
    EXPECT_EQ(require_root_record(std::vector<MftRecord>(6)).error().message,
              "file table has no root directory");
    // Six slots are the least that contain record 5. Being in use is enough here; the folder flag
    // is not set.
    std::vector<MftRecord> ok(6);
    ok[5].in_use = true;
    EXPECT_TRUE(require_root_record(ok));
}

// A tiny volume: 4096-byte clusters, the file table at cluster 4 with `records` slots.
struct TinyVolume {
    // 64 clusters, 256 KiB in all; whatever is not placed stays zero.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(64 * 4096);
    // The runs go into record 0 as given, so a test can make them disagree with where the table
    // really lies. The valid length is in bytes.
    TinyVolume(std::vector<uint8_t> table_runs, uint64_t initialized = 0, int records = 8) {
        std::memcpy(&bytes[3], "NTFS    ", 8);
        // 512-byte sectors, 8 to a cluster, give the 4096 bytes that placing records relies on;
        // the table's first cluster is at offset 48.
        put16(bytes, 11, 512);
        bytes[13] = 8;
        put64(bytes, 48, 4);
        // The table is itself a file: its record 0 tells where the remaining records are.
        auto r0 = make_record(
            {.attrs = {file_name_attr(kRoot, u"$MFT", 3),
                       nonresident_data_attr(records * 1024, table_runs, 0, u"", initialized)}});
        place(0, r0);
        place(5, make_record({.flags = 3, .attrs = {file_name_attr(kRoot, u".", 3)}}));
        place(6,
              make_record({.attrs = {file_name_attr(kRoot, u"file", 1), resident_data_attr(3)}}));
    }
    void place(int record, const std::vector<uint8_t>& r) {
        // Record 6, for example, lands at 4 * 4096 + 6 * 1024 = 22528.
        std::memcpy(&bytes[4 * 4096 + record * 1024], r.data(), r.size());
    }
    std::string write(const testing::TempDir& dir) const {
        std::string path = dir / "tiny.img";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
};

TEST(NtfsReaderVolume, ReadsATinyImage) {
    testing::TempDir dir;
    std::atomic<bool> cancel{false};
    // The runs say 2 clusters at cluster 4, which is 8192 bytes or 8 records.
    auto table = read_ntfs_file_table({TinyVolume({0x11, 0x02, 0x04}).write(dir), ""}, cancel);
    ASSERT_TRUE(table) << table.error().message;
    ASSERT_EQ(table->records.size(), 8u);
    EXPECT_EQ(table->records[6].name, "file");
    EXPECT_EQ(table->records[6].size, 3u);
    EXPECT_TRUE(table->records[5].is_dir);
}

TEST(NtfsReaderVolume, FailuresOfTheFirstAttempt) {
    testing::TempDir dir;
    std::atomic<bool> cancel{false};
    struct Case {
        const char* what;
        std::function<void(TinyVolume&)> damage;
        std::string want;
    };
    // Each case spoils one thing in an otherwise readable image. The mount point is left empty, so
    // there is no second way in and the first message is the one returned.
    const Case cases[] = {
        {"no OEM id", [](TinyVolume& v) { v.bytes[3] = 'X'; }, "not NTFS"},
        {"0 sectors per cluster", [](TinyVolume& v) { v.bytes[13] = 0; }, "not NTFS"},
        {"sector of 256 bytes", [](TinyVolume& v) { put16(v.bytes, 11, 256); }, "not NTFS"},
        {"no record 0", [](TinyVolume& v) { v.bytes[4 * 4096] = 0; },
         "unrecognized file-table record format"},
        {"no root", [](TinyVolume& v) { v.place(5, make_record({.flags = 0})); },
         "file table has no root directory"},
    };
    for (const Case& c : cases) {
        TinyVolume volume({0x11, 0x02, 0x04});
        c.damage(volume);
        auto table = read_ntfs_file_table({volume.write(dir), ""}, cancel);
        ASSERT_FALSE(table) << c.what;
        EXPECT_EQ(table.error().message, c.want) << c.what;
    }
    auto missing = read_ntfs_file_table({dir / "missing.img", ""}, cancel);
    EXPECT_EQ(missing.error().message, "cannot open volume " + dir / "missing.img");

    // The flag is set before the read starts, so even a good image ends as cancelled.
    std::atomic<bool> stop{true};
    auto cancelled = read_ntfs_file_table({TinyVolume({0x11, 0x02, 0x04}).write(dir), ""}, stop);
    EXPECT_EQ(cancelled.error().message, "cancelled");
}

TEST(NtfsReaderVolume, HostileLengthsStayBounded) {
    testing::TempDir dir;
    std::atomic<bool> cancel{false};
    // A run of 2^40 clusters runs past the 256 KiB image: the attempt fails at once.
    auto huge =
        read_ntfs_file_table({TinyVolume({0x16, 0, 0, 0, 0, 0, 1, 0x04}).write(dir), ""}, cancel);
    // The header 16 announces six length bytes, and only the last of them is 1, which makes 2^40.
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().message, "file table runs past the end of the volume");
    // A huge valid length is capped by the runs: 2 clusters hold 8 records.
    auto long_length =
        read_ntfs_file_table({TinyVolume({0x11, 0x02, 0x04}, ~0ull >> 1).write(dir), ""}, cancel);
    ASSERT_TRUE(long_length) << long_length.error().message;
    EXPECT_EQ(long_length->records.size(), 8u);
    // A short valid length caps the slots: records past it are not read.
    auto short_length =
        read_ntfs_file_table({TinyVolume({0x11, 0x02, 0x04}, 5 * 1024).write(dir), ""}, cancel);
    // 5 * 1024 bytes cover records 0 to 4, so the root in slot 5 is cut off.
    ASSERT_FALSE(short_length);
    EXPECT_EQ(short_length.error().message, "file table has no root directory");
    auto capped =
        read_ntfs_file_table({TinyVolume({0x11, 0x02, 0x04}, 7 * 1024).write(dir), ""}, cancel);
    ASSERT_TRUE(capped);
    // 7 * 1024 bytes cover records 0 to 6, which includes the root, so the read succeeds with one
    // slot less than the runs hold.
    EXPECT_EQ(capped->records.size(), 7u);
}

}  // namespace
}  // namespace tovimar
