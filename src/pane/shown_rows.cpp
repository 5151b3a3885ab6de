#include "pane/shown_rows.h"

#include <numeric>
#include <stdexcept>

namespace tovimar {

ShownRows::ShownRows(std::vector<PaneEntry> rows) : order_(rows.size()) {
    std::iota(order_.begin(), order_.end(), 0u);
    entries_ = std::make_shared<const std::vector<PaneEntry>>(std::move(rows));
}

ShownRows::ShownRows(Entries entries, std::vector<uint32_t> order)
    : entries_(std::move(entries)), order_(std::move(order)) {}

const PaneEntry& ShownRows::at(size_t i) const {
    if (i >= size()) throw std::out_of_range("ShownRows::at");
    return (*this)[i];
}

}  // namespace tovimar
