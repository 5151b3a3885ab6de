#pragma once
// What the bulk-create prompt's text asks for: a count of numbered new items, or one name per
// line, where a line ending in "/" is a folder and a "/" inside a line makes the missing folders
// above the item.

#include <cstdint>
#include <optional>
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

struct BulkCreateEntry {
    BulkCreateItem item;
    std::string refusal;  // the error text of a line that may not be made
};

// The entries the text names: a count (one leading "+" allowed, within 32 bits) gives
// min(count, 500) numbered items, else each trimmed non-empty line gives one entry, a folder when
// `folders` is set or it ends with "/". An absolute line or one with an empty, "." or ".."
// component is refused. `count` holds the count asked for.
struct BulkCreateEntries {
    std::optional<uint32_t> count;
    std::vector<BulkCreateEntry> entries;
};
BulkCreateEntries bulk_create_entries(std::string_view text, bool folders);

struct BulkCreatePlan {
    std::vector<BulkCreateItem> items;
    std::vector<std::string> refused;  // the error text of each line that may not be made
    std::string stop;                  // the status when nothing is to be made at all
};

// The entries as a plan: an empty text cancels and a count outside 1 to 500 is refused.
BulkCreatePlan plan_bulk_create(std::string_view text, bool folders);

}  // namespace tovimar
