/*
 * Checks that looking up an item gives the row where it is shown now, for shown lists, tree rows
 * and the byte totals built on a selection. An item is a path plus a folder flag, and both must
 * match. Several tests put lists side by side that agree in storage, size or end rows, then ask
 * them in turn, so an answer carried over from one list to another shows up as a wrong row.
 */
#include "pane/row_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "pane/pane_select_ops.h"

namespace tovimar {
namespace {

// Every fifth number makes a folder: f0, f5 and f10 are folders, f17 is a file. Lookups therefore
// meet both kinds.
PaneEntry row(const std::string& folder, size_t n, uint64_t size = 1) {
    const std::string name = "f" + std::to_string(n);
    return make_pane_entry(name, folder + "/" + name, size, n % 5 == 0);
}

std::shared_ptr<const std::vector<PaneEntry>> listing(const std::string& folder, size_t count) {
    std::vector<PaneEntry> entries;
    for (size_t i = 0; i < count; ++i) entries.push_back(row(folder, i));
    return std::make_shared<const std::vector<PaneEntry>>(std::move(entries));
}

std::vector<uint32_t> identity_order(size_t count) {
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    return order;
}

// Every row of `rows` is found where it is shown.
void expect_every_row_found(const ShownRows& rows, const std::string& label) {
    // Needs rows with distinct items, since a repeated item is found at its first row only.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows.index_of(item_of_row(rows[i])), i) << label << " row " << i;
    }
}

TEST(RowLookup, OrdersOfTheSameEntriesEachFindTheirOwnRows) {
    const auto entries = listing("/d", 100);
    std::vector<uint32_t> swapped = identity_order(100);
    std::swap(swapped[40], swapped[41]);  // the first and last rows and the size stay
    std::vector<uint32_t> middle_reversed = identity_order(100);
    std::reverse(middle_reversed.begin() + 1, middle_reversed.end() - 1);
    std::vector<uint32_t> filtered = identity_order(100);
    filtered.erase(filtered.begin() + 50);
    // Entry 50 leaves row 50 and lands on row 70, while entries 51 to 70 each move up one. The
    // size stays 100 and the end rows stay the same.
    filtered.insert(filtered.begin() + 70, 50);

    // All four lists share one entries vector, so only their orders tell them apart.
    const ShownRows by_name(entries, identity_order(100));
    const ShownRows two_swapped(entries, swapped);
    const ShownRows reversed(entries, middle_reversed);
    const ShownRows moved(entries, filtered);
    // The second round asks each list again after the other three have answered, which catches an
    // index left behind by another order.
    for (int round = 0; round < 2; ++round) {
        expect_every_row_found(by_name, "by name");
        expect_every_row_found(two_swapped, "two swapped");
        expect_every_row_found(reversed, "reversed");
        expect_every_row_found(moved, "one moved");
    }
}

TEST(RowLookup, ListsOfManyPanesAndFoldersNeverAnswerForEachOther) {
    std::vector<ShownRows> lists;
    for (int folder = 0; folder < 9; ++folder) {
        const auto entries = listing("/pane" + std::to_string(folder), 64);
        lists.emplace_back(entries, identity_order(entries->size()));
    }
    for (int round = 0; round < 3; ++round) {
        for (size_t asked = 0; asked < lists.size(); ++asked) {
            // Row 17 exists in all nine lists under the same name, f17, but with a different
            // folder in its path. Only the list being asked about may answer 17; the rest must
            // give nullopt.
            const PaneItemRef item = item_of_row(lists[asked][17]);
            for (size_t other = 0; other < lists.size(); ++other) {
                const std::optional<size_t> found = lists[other].index_of(item);
                EXPECT_EQ(found, other == asked ? std::optional<size_t>(17) : std::nullopt)
                    << item.path << " in list " << other;
            }
        }
    }
}

TEST(RowLookup, TreeRowsChangedInPlaceAreFoundWhereTheyAreNow) {
    std::vector<PaneTreeRow> rows;
    for (size_t i = 0; i < 100; ++i) rows.push_back({row("/t", i), 0});
    EXPECT_EQ(find_tree_row(rows, item_of_row(rows[40].entry)), 40u);
    const PaneItemRef was = item_of_row(rows[40].entry);
    rows[40].entry = row("/t/sub", 7);  // the same storage and size, one row in between samples
    EXPECT_EQ(find_tree_row(rows, item_of_row(rows[40].entry)), 40u);
    // The replaced item must be gone, not just the new one found: an index built before the change
    // would still answer 40 here.
    EXPECT_EQ(find_tree_row(rows, was), std::nullopt);
    // Two rows now hold the same item, and the lower row wins.
    rows[41].entry = rows[40].entry;
    EXPECT_EQ(find_tree_row(rows, item_of_row(rows[41].entry)), 40u);
}

TEST(RowLookup, AFolderAndAFileOfOnePathAreTwoRows) {
    PaneEntry file = make_pane_entry("x", "/d/x", 10, false);
    PaneEntry folder = make_pane_entry("x", "/d/x", 0, true);
    const ShownRows rows(std::vector<PaneEntry>{row("/d", 1), file, folder, row("/d", 2)});
    EXPECT_EQ(rows.index_of(PaneItemRef{"/d/x", false}), 1u);
    EXPECT_EQ(rows.index_of(PaneItemRef{"/d/x", true}), 2u);
    EXPECT_EQ(rows.index_of(PaneItemRef{"/d/y", false}), std::nullopt);
    // A default-built list has no rows, and a lookup in it is a plain miss.
    EXPECT_EQ(ShownRows().index_of(PaneItemRef{"/d/x", false}), std::nullopt);
}

TEST(RowLookup, SelectedBytesCountEachShownRowOnce) {
    std::vector<PaneEntry> entries;
    // Sizes are powers of two, so a total shows exactly which rows were counted. The odd numbers
    // keep the names distinct.
    for (size_t i = 0; i < 10; ++i) entries.push_back(row("/d", i * 2 + 1, 1ull << i));
    const ShownRows rows(entries);
    std::vector<PaneTreeRow> tree;
    for (const PaneEntry& entry : entries) tree.push_back({entry, 1});
    // Rows 0 and 3 hold 1 and 8 bytes. Counting the repeated row twice would give 17, and ignoring
    // the folder flag of the last item would add 512. The path that is not shown adds nothing.
    const std::vector<PaneItemRef> selection{item_of_row(entries[0]), item_of_row(entries[3]),
                                             item_of_row(entries[3]), PaneItemRef{"/d/gone", false},
                                             PaneItemRef{entries[9].path(), !entries[9].is_dir}};
    EXPECT_EQ(shown_rows_bytes(rows, selection), 1u + 8u);
    EXPECT_EQ(tree_rows_bytes(tree, selection), 1u + 8u);
    EXPECT_EQ(shown_rows_bytes(rows, {}), 0u);
}

}  // namespace
}  // namespace tovimar
