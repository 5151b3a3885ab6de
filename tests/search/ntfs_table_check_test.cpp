/*
 * Feeds hand-made file tables to check_ntfs_table(), which edits the table in place and returns
 * nothing when it is usable or a reason when it is not. table_of() supplies the system records, so
 * a test states just the parents and folder flags from record 16 on. One test looks at what
 * remains after a check that passes, the other at the reasons for refusing.
 */
#include "search/ntfs_table_check.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

struct Entry {
    uint32_t parent;
    bool is_dir = false;
};

// Records 0 to 15 as a fresh volume has them (5 the root, 11 "$Extend"), then `entries` from
// record 16 on, each named "u{record}".
NtfsFileTable table_of(const std::vector<Entry>& entries, uint64_t extension_records = 0) {
    NtfsFileTable table;
    table.records.resize(16);
    // Record 5 gets itself as parent, and the check must not take that for a cycle.
    for (uint32_t i = 0; i < 16; ++i) {
        table.records[i] = {
            .name = "$sys", .parent = 5, .in_use = true, .is_dir = i == 5 || i == 11};
    }
    for (const Entry& e : entries) {
        const auto number = static_cast<uint32_t>(table.records.size());
        table.records.push_back({.name = "u" + std::to_string(number),
                                 .parent = e.parent,
                                 .in_use = true,
                                 .is_dir = e.is_dir});
    }
    table.extension_records = extension_records;
    return table;
}

TEST(NtfsTableCheck, SystemFilesAndBrokenChainsAreTakenOut) {
    // 16 folder "u16", 17 in it, 18 under $Extend, 19 in a free folder (40), 20 to 22 fine.
    NtfsFileTable table = table_of({{5, true}, {16}, {11}, {40}, {5}, {16}, {16}});
    table.links.push_back({.name = "kept", .parent = 16, .in_use = true});
    table.links.push_back({.name = "at root", .parent = 5, .in_use = true});
    table.links.push_back({.name = "system", .parent = 11, .in_use = true});
    // Record 19 is dropped because its parent 40 lies past the end of this table of 16 + 7 = 23
    // records, and the link goes with it.
    table.links.push_back({.name = "orphan", .parent = 19, .in_use = true});
    ASSERT_EQ(check_ntfs_table(table), std::nullopt);
    std::vector<uint32_t> in_use;
    for (uint32_t i = 0; i < table.records.size(); ++i) {
        if (table.records[i].in_use) in_use.push_back(i);
    }
    EXPECT_EQ(in_use, (std::vector<uint32_t>{5, 16, 17, 20, 21, 22}));
    ASSERT_EQ(table.links.size(), 2u);
    EXPECT_EQ(table.links[0].name, "kept");
    EXPECT_EQ(table.links[1].name, "at root");
}

TEST(NtfsTableCheck, DamagedTablesAreRefusedWithTheReason) {
    // One of four records under the root is refused, while two of three pass. Extension records
    // count towards the total: one entry and 40 of them make 41.
    struct Case {
        const char* what;
        NtfsFileTable table;
        std::optional<std::string> why;
    };
    NtfsFileTable file_root = table_of({{5}});
    file_root.records[5].is_dir = false;
    NtfsFileTable no_root = table_of({{5}});
    // Leaves records 0 to 4, so there is no record 5 to look at.
    no_root.records.resize(5);
    Case cases[] = {
        {"healthy", table_of({{5, true}, {16}, {16}}), std::nullopt},
        {"empty volume", table_of({}), std::nullopt},
        {"a cycle of two folders", table_of({{5}, {18, true}, {17, true}}),
         "folder cycle at record 17"},
        {"a folder of its own", table_of({{16, true}}), "folder cycle at record 16"},
        {"root no folder", std::move(file_root), "the root record is no folder"},
        {"no root", std::move(no_root), "the root record is no folder"},
        {"every user record an extension", table_of({{5}}, 40),
         "only 1 of 41 records in use lie under the root"},
        {"most records in free folders", table_of({{5}, {40}, {41}, {42}}),
         "only 1 of 4 records in use lie under the root"},
        {"a few records in free folders", table_of({{5}, {5}, {40}}), std::nullopt},
    };
    // The reference is not const because the check changes the table it is given.
    for (Case& c : cases) EXPECT_EQ(check_ntfs_table(c.table), c.why) << c.what;
}

}  // namespace
}  // namespace tovimar
