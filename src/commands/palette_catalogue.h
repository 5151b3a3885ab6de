#pragma once
// The command palette's fixed rows and the filter that narrows them as the user types.

#include <cstdint>
#include <string_view>
#include <vector>

namespace tovimar {

// A command number 0..63; numbers are not in row order, and any number outside 1..63 acts as 0.
using PaletteCommand = uint8_t;

struct PaletteEntry {
    std::string_view label;
    std::string_view shortcut;  // shown only, never bound
    std::string_view keywords;  // space-separated search words
    PaletteCommand command = 0;
};

// The 64 rows in their fixed order.
std::vector<PaletteEntry> palette_catalogue();

// The rows whose label, else keywords, else shortcut text holds the trimmed, ASCII lower-cased
// query; all rows for a blank query. Catalogue order, no scoring.
std::vector<PaletteEntry> filter_palette_entries(const std::vector<PaletteEntry>& entries,
                                                 std::string_view query);

}  // namespace tovimar
