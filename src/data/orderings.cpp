/*
 * Holds the parts of the orderings that need no record type: the walk hit key, the perch choice
 * and the collapsed node's name.
 */
#include "data/orderings.h"

#include <algorithm>

#include "data/plural_words.h"
#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {

std::string walk_hit_key(std::string_view path) { return to_lower_ascii(to_valid_utf8(path)); }

std::optional<std::string> pick_wander_perch(std::vector<std::string> anchor_keys,
                                             std::string_view current_key, uint64_t r) {
    std::erase_if(anchor_keys,
                  [&](const std::string& key) { return key == "home" || key == current_key; });
    if (anchor_keys.empty()) return std::nullopt;
    // Sorting makes the pick independent of the order given: "c", "home", "a" with r = 5 leaves
    // "a", "c", and 5 mod 2 picks "c".
    std::stable_sort(anchor_keys.begin(), anchor_keys.end());
    return anchor_keys[r % anchor_keys.size()];
}

std::string collapsed_files_name(uint64_t count) {
    return tr_named(plural_key(count, "...and {rest_n} more file", "...and {rest_n} more files"),
                    {{"rest_n", std::to_string(count)}});
}

}  // namespace tovimar
