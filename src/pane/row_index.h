#pragma once
// An index of a list's rows by item (path and folder flag), made with the list and kept with it,
// so that finding the cursor's or the selection's row costs one probe among a million rows and
// never answers for another list.

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pane/pane_entry.h"

namespace tovimar {

class RowIndex {
public:
    // `row_at(i)` is the list's row i, for i below `count`.
    template <class RowAt>
    RowIndex(size_t count, const RowAt& row_at) {
        if (count == 0) return;
        slots_.assign(std::bit_ceil(count * 2), 0);
        mask_ = slots_.size() - 1;
        std::string path;
        for (size_t i = 0; i < count; ++i) {
            const PaneEntry& row = row_at(i);
            row.path_into(path);
            size_t slot = item_hash(path, row.is_dir) & mask_;
            while (slots_[slot] != 0) slot = (slot + 1) & mask_;
            slots_[slot] = static_cast<uint32_t>(i + 1);
        }
    }

    // The position of the first row that is `item`, in the same list read through `row_at`.
    // Rows were placed in their order, so the first match along a probe is the first such row.
    template <class RowAt>
    std::optional<size_t> find(const PaneItemRef& item, const RowAt& row_at) const {
        if (slots_.empty()) return std::nullopt;
        for (size_t slot = item_hash(item.path, item.is_dir) & mask_;; slot = (slot + 1) & mask_) {
            const uint32_t at = slots_[slot];
            if (at == 0) return std::nullopt;
            if (item_matches_row(item, row_at(at - 1))) return at - 1;
        }
    }

private:
    static size_t item_hash(std::string_view path, bool is_dir) {
        return std::hash<std::string_view>{}(path) ^ (is_dir ? 0x9e3779b97f4a7c15ULL : 0);
    }

    std::vector<uint32_t> slots_;  // a row's position + 1; 0 for a free slot; at most half full
    size_t mask_ = 0;
};

}  // namespace tovimar
