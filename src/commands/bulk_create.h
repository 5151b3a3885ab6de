#pragma once
// What the bulk-create prompt's text asks for: a count of numbered new items, or one name per
// line, where a "/" inside a line makes nested folders.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

inline constexpr uint32_t kMaxBulkCreateCount = 500;

// "New file_{i}.txt" or "New folder_{i}".
std::string bulk_create_name(uint64_t i, bool folder);

struct BulkCreateItem {
    std::string name;  // relative to the pane's folder; trailing "/" removed
    bool folder = false;
    bool operator==(const BulkCreateItem&) const = default;
};

struct BulkCreatePlan {
    std::vector<BulkCreateItem> items;
    std::vector<std::string> refused;  // the error text of each line that may not be made
    std::string stop;                  // the status when nothing is to be made at all
};

// The text trimmed: empty cancels; an unsigned 32-bit decimal number is a count (1 to 500);
// anything else is one name per trimmed non-empty line. A line is a folder when `folders` is set
// or it holds "/"; an absolute line or one with an empty, "." or ".." component is refused.
BulkCreatePlan plan_bulk_create(std::string_view text, bool folders);

}  // namespace tovimar
