#pragma once
// The seven orders of a pane's rows. Every sort is stable. With folders first, folders come
// before files whatever the direction; the direction reverses the mode's comparison only.

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pane/pane_entry.h"
#include "pane/sort_mode.h"

namespace tovimar {

// FNV-style hash of the random order: seed XOR 0x9E3779B97F4A7C15, then per byte XOR and
// multiply by 0x100000001B3 (wrapping).
uint64_t hash_bytes_fnv(std::string_view bytes, uint64_t seed);

// The nanoseconds of the time since 1970 XOR the whole seconds shifted left by 20;
// 0xA5A55A5A for a clock before 1970.
uint64_t random_sort_seed(std::chrono::system_clock::time_point now);

// The type order's key: "Folder" for a folder, else the text after the name's last "." ("" when
// it ends with one), or the whole name without a ".".
std::string_view type_sort_key(const PaneEntry& row);

// Natural comparison (<0, 0, >0): runs of ASCII digits compare as numbers (saturating at the
// largest 64-bit value), other characters by code point; a name that ends first comes first.
int compare_natural(std::string_view a, std::string_view b);

// Sorts `order` (indices into `rows`) in place as sort_listing_entries sorts those rows; the
// rows themselves are not moved. `name_ordered`: the rows are in the reader's name order (the
// lower-case names ascending), which lets the name, size and time orders skip comparing names.
void sort_listing_order(const std::vector<PaneEntry>& rows, std::vector<uint32_t>& order,
                        SortMode mode, bool ascending, bool folders_first, bool case_sensitive,
                        bool name_ordered,
                        uint64_t seed = random_sort_seed(std::chrono::system_clock::now()));

// Sorts in place, computing each row's keys (and in random order its hash, with `seed`) once.
// Rows must carry `name_lower` (make_pane_entry and the listings fill it).
void sort_listing_entries(std::vector<PaneEntry>& rows, SortMode mode, bool ascending,
                          bool folders_first, bool case_sensitive,
                          uint64_t seed = random_sort_seed(std::chrono::system_clock::now()));

}  // namespace tovimar
