#pragma once
// The bytes of the listed rows a selection holds, summed row by row without making a path per
// row (a large folder holds millions).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "pane/pane_entry.h"

namespace tovimar {

class SelectedBytes {
public:
    // `selection` must outlive this.
    explicit SelectedBytes(const std::vector<PaneItemRef>& selection);
    void add(const PaneEntry& row);
    uint64_t total() const { return total_; }

private:
    std::unordered_set<std::string_view> files_, folders_;
    std::string path_;  // reused for every row
    uint64_t total_ = 0;
};

}  // namespace tovimar
