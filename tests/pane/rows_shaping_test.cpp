/*
 * Compares the index order from shape_rows with the rows of a plain filter and full sort over the
 * same entries, for many combinations of sort settings. The listing comes from a seeded generator
 * and is put in lower-case name order first, because shape_rows is told whether it may rely on
 * that order. Both results are turned into path lists before comparison, since one is a list of
 * indices and the other holds copied entries. The count of entries that pass the hidden rule is
 * checked separately.
 */
#include "pane/rows_shaping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "pane/list_directory.h"
#include "pane/listing_sort.h"

namespace tovimar {
namespace {

// Names that tie in lower case, digit runs, dots, hidden names and folders, in the reader's
// order (the lower case names, ties in the folder's order).
std::vector<PaneEntry> generated_listing(size_t count) {
    // A fixed seed makes a failure repeat on the next run.
    std::mt19937 random(7);
    const char* stems[] = {"Report", "report", "photo", "IMG_", "Ärger", "ärger", ".cache", "z"};
    const char* exts[] = {"", ".txt", ".TXT", ".tar.gz", ".", ".md"};
    std::vector<PaneEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        const std::string name = std::string(stems[random() % 8]) +
                                 std::to_string(random() % (count / 4 + 1)) + exts[random() % 6];
        PaneEntry entry = make_pane_entry(name, "/d/" + name, random() % 5000, random() % 7 == 0);
        // About a third of the entries have no time, so sorting by time must also place missing
        // values.
        entry.modified = random() % 3 ? std::optional<uint64_t>(random() % 1000) : std::nullopt;
        entry.created = random() % 3 ? std::optional<uint64_t>(random() % 1000) : std::nullopt;
        entries.push_back(std::move(entry));
    }
    // Has to be stable: entries whose lower-case names tie keep the order they were made in, and
    // that order is part of the expected result.
    std::stable_sort(entries.begin(), entries.end(), [](const PaneEntry& a, const PaneEntry& b) {
        return a.name_lower < b.name_lower;
    });
    return entries;
}

// The rows as they were made before shaping: filter, listing rules, then a full sort.
std::vector<PaneEntry> sorted_the_old_way(const std::vector<PaneEntry>& entries,
                                          const RowsShape& shape) {
    const CompiledFilter filter(shape.filter);
    std::vector<PaneEntry> rows;
    for (const PaneEntry& entry : entries) {
        // Hidden entries and filter misses are removed before sorting, so neither can affect the
        // order of the rest.
        if ((shape.show_hidden || !entry.hidden) && filter.matches(entry.name, entry.name_lower)) {
            rows.push_back(entry);
        }
    }
    apply_listing_rules(rows, true, shape.folders_first);
    sort_listing_entries(rows, shape.sort_mode, shape.ascending, shape.folders_first,
                         shape.case_sensitive);
    return rows;
}

std::vector<std::string> paths(const std::vector<PaneEntry>& rows) {
    std::vector<std::string> out;
    for (const PaneEntry& row : rows) out.push_back(row.path());
    return out;
}

// Resolves each index against the same entries that were shaped; an order is meaningless with
// another vector.
std::vector<std::string> paths(const std::vector<PaneEntry>& entries,
                               const std::vector<uint32_t>& order) {
    std::vector<std::string> out;
    for (const uint32_t i : order) out.push_back(entries[i].path());
    return out;
}

TEST(RowsShaping, EveryOrderIsTheOneTheFullSortGives) {
    const std::vector<PaneEntry> entries = generated_listing(20'000);
    // The random order draws a new seed per sort, so it is left out here.
    for (const SortMode mode : {SortMode::name, SortMode::size, SortMode::modified, SortMode::type,
                                SortMode::created, SortMode::natural}) {
        // Bits 1, 2 and 4 switch to descending, folders not first and case-sensitive, so 5 is
        // descending and case-sensitive. The value 8 is a separate case with those three at their
        // defaults: hidden entries off and a filter on "1".
        for (const int flags : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
            RowsShape shape;
            shape.sort_mode = mode;
            shape.ascending = !(flags & 1);
            shape.folders_first = !(flags & 2);
            shape.case_sensitive = flags & 4;
            shape.show_hidden = flags != 8;
            shape.filter.text = flags == 8 ? "1" : "";
            // Computed once per setting, outside the inner loop, as the expected rows do not
            // depend on name_ordered.
            const std::vector<std::string> old_way = paths(sorted_the_old_way(entries, shape));
            // A local listing keeps the reader's name order where it can; other sources sort.
            for (const bool name_ordered : {true, false}) {
                const ShapedOrder shaped = shape_rows(entries, shape, name_ordered);
                EXPECT_EQ(paths(entries, shaped.order), old_way)
                    << "mode " << int(mode) << " flags " << flags << " " << name_ordered;
                const size_t hidden =
                    std::ranges::count_if(entries, [](auto& e) { return e.hidden; });
                // The count is taken before the text filter: with flags 8 the order may hold fewer
                // rows than passed_hidden.
                EXPECT_EQ(shaped.passed_hidden,
                          flags == 8 ? entries.size() - hidden : entries.size());
            }
        }
    }
}

TEST(RowsShaping, SizesAndTimesAtTheEdgesSortAsTheFullSortDoes) {
    constexpr uint64_t kEdge = uint64_t{1} << 62;
    const std::vector<std::vector<uint64_t>> value_sets = {
        {0, 1, kEdge - 1, kEdge - 2, 7},           // the largest values the short path keeps
        {0, kEdge - 1, kEdge, UINT64_MAX - 1, 3},  // beyond it: the full sort
    };
    for (const std::vector<uint64_t>& values : value_sets) {
        std::vector<PaneEntry> entries;
        // Each value is used by two entries, so equal sizes occur and the tie-break is tested too.
        // Names come in groups of four that tie in lower case, such as b0, B0, b0, B0, while the
        // index in the path keeps the rows distinguishable.
        for (size_t i = 0; i < values.size() * 2; ++i) {
            const std::string name = std::string(i % 2 ? "B" : "b") + std::to_string(i / 4);
            PaneEntry entry = make_pane_entry(name, "/d/" + name + "-" + std::to_string(i),
                                              values[i % values.size()], i == 3);
            // Times are shifted by one against sizes, so entry 0 has size 0 and time 1; sorting by
            // the wrong field gives another order. Entry 5 has no time.
            entry.modified = i == 5 ? std::nullopt : std::optional(values[(i + 1) % values.size()]);
            entries.push_back(std::move(entry));
        }
        // shape_rows is called below with name_ordered true, which is a promise about its input;
        // without this sort the promise would be broken.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.name_lower < b.name_lower; });
        for (const SortMode mode : {SortMode::size, SortMode::modified}) {
            for (const bool ascending : {true, false}) {
                RowsShape shape;
                shape.sort_mode = mode;
                shape.ascending = ascending;
                EXPECT_EQ(paths(entries, shape_rows(entries, shape, true).order),
                          paths(sorted_the_old_way(entries, shape)))
                    << "mode " << int(mode) << " ascending " << ascending << " largest "
                    << values[3];
            }
        }
    }
}

TEST(RowsShaping, AFilterAndASortSplitOverCoresKeepTheOrderAndCounts) {
    // An odd count cannot be cut into equal halves, so uneven pieces must join without losing or
    // repeating a row.
    const std::vector<PaneEntry> entries = generated_listing(250'001);
    for (const char* filter : {"ärger1", ""}) {
        for (const SortMode mode : {SortMode::name, SortMode::size, SortMode::type}) {
            RowsShape shape;
            shape.sort_mode = mode;
            // Pairs each filter with a direction: the filtered runs ascend and the unfiltered ones
            // descend.
            shape.ascending = *filter != '\0';
            shape.show_hidden = false;
            shape.filter.text = filter;
            const ShapedOrder shaped = shape_rows(entries, shape, true);
            EXPECT_EQ(paths(entries, shaped.order), paths(sorted_the_old_way(entries, shape)))
                << "filter '" << filter << "' mode " << int(mode);
            // The same number is expected for both filters, as text that does not match still
            // counts as having passed the hidden rule.
            EXPECT_EQ(
                shaped.passed_hidden,
                entries.size() - std::ranges::count_if(entries, [](auto& e) { return e.hidden; }));
        }
    }
}

}  // namespace
}  // namespace tovimar
