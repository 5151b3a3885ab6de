/*
 * Reads one shared, constant entry vector through an array of entry numbers, and keeps a lookup
 * index over the rows in display order.
 */
#include "pane/shown_rows.h"

#include <numeric>
#include <stdexcept>

#include "pane/row_index.h"

namespace tovimar {

// The count is taken here, before the body moves `rows` away.
ShownRows::ShownRows(std::vector<PaneEntry> rows) : order_(rows.size()) {
    std::iota(order_.begin(), order_.end(), 0u);
    entries_ = std::make_shared<const std::vector<PaneEntry>>(std::move(rows));
    entries_changed();
}

ShownRows::ShownRows(Entries entries, std::vector<uint32_t> order)
    : entries_(std::move(entries)), order_(std::move(order)) {
    entries_changed();
}

const PaneEntry& ShownRows::at(size_t i) const {
    if (i >= size()) throw std::out_of_range("ShownRows::at");
    return (*this)[i];
}

// The answer is a display position, not an entry number: with the order {5, 2}, entry 2 is found
// at 1. Without rows there is no index.
std::optional<size_t> ShownRows::index_of(const PaneItemRef& item) const {
    if (!index_) return std::nullopt;
    return index_->find(item, [this](size_t i) -> const PaneEntry& { return (*this)[i]; });
}

void ShownRows::entries_changed() {
    index_.reset();
    if (empty()) return;
    index_ = std::make_shared<const RowIndex>(
        size(), [this](size_t i) -> const PaneEntry& { return (*this)[i]; });
}

}  // namespace tovimar
