/*
 * Maps items to row positions and adds up the sizes of the rows found. Both byte counts share one
 * summing helper and differ in how a row is looked up: shown rows bring their own index, tree rows
 * get one built for the call.
 */
#include "pane/row_lookup.h"

#include <algorithm>

#include "pane/row_index.h"

namespace tovimar {

namespace {

// Positions are sorted and made unique before summing, so an item listed twice counts once: rows
// 4, 1, 4 become 1, 4.
template <class RowAt, class Find>
uint64_t bytes_of_found(const std::vector<PaneItemRef>& items, const RowAt& row_at,
                        const Find& find) {
    std::vector<size_t> found;
    for (const PaneItemRef& item : items) {
        if (const std::optional<size_t> at = find(item)) found.push_back(*at);
    }
    std::ranges::sort(found);
    const auto repeated = std::ranges::unique(found);
    found.erase(repeated.begin(), repeated.end());
    uint64_t total = 0;
    for (const size_t at : found) total += row_at(at).size;
    return total;
}

}  // namespace

std::optional<size_t> find_tree_row(const std::vector<PaneTreeRow>& rows, const PaneItemRef& item) {
    const auto found = std::ranges::find_if(
        rows, [&](const PaneTreeRow& row) { return item_matches_row(item, row.entry); });
    if (found == rows.end()) return std::nullopt;
    return static_cast<size_t>(found - rows.begin());
}

uint64_t shown_rows_bytes(const ShownRows& rows, const std::vector<PaneItemRef>& items) {
    return bytes_of_found(
        items, [&](size_t i) -> const PaneEntry& { return rows[i]; },
        [&](const PaneItemRef& item) { return rows.index_of(item); });
}

uint64_t tree_rows_bytes(const std::vector<PaneTreeRow>& rows,
                         const std::vector<PaneItemRef>& items) {
    // Returns before the index is built, which would visit every row.
    if (items.empty()) return 0;
    // The spelled-out return type matters: without it the lambda would copy a PaneEntry at each
    // call.
    const auto row_at = [&](size_t i) -> const PaneEntry& { return rows[i].entry; };
    const RowIndex index(rows.size(), row_at);
    return bytes_of_found(items, row_at,
                          [&](const PaneItemRef& item) { return index.find(item, row_at); });
}

}  // namespace tovimar
