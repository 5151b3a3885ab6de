/*
 * Filters the reference rows by group, scope and search text, then looks up the keys for each row
 * that passes. Lines keep the order of the reference rows, and a key that is not found leaves its
 * text empty.
 */
#include "view/model/keymap_lines.h"

#include "data/unicode_case.h"

namespace tovimar {

std::vector<KeymapLine> keymap_lines(const KeyMap& key_map, const YaziKeysByCommand& yazi_keys,
                                     size_t group, size_t scope, std::string_view search) {
    // Index 0 and an index past the end both mean all groups, which also keeps
    // kKeymapGroups[group] within bounds.
    const bool all_groups = group == 0 || group >= kKeymapGroups.size();
    const std::string needle = to_lower_ascii(search);
    std::vector<KeymapLine> lines;
    for (const KeymapReferenceRow& row : keymap_reference_rows()) {
        if (!all_groups && row.group != kKeymapGroups[group]) continue;
        if (scope == kKeymapScopeYazi && row.yazi.empty()) continue;
        // The search looks at the label alone, so typing a key's name does not find its row.
        if (!needle.empty() && to_lower_ascii(row.label).find(needle) == std::string::npos) {
            continue;
        }
        KeymapLine line{row.label, {}, {}};
        // The Yazi-only rows document a key of the Yazi scheme alone.
        const auto stroke = row.group == kKeymapGroups.back()
                                ? std::nullopt
                                : first_ranked_binding(key_map, row.action, KeyContext::not_input);
        if (stroke) line.windows = keystroke_label(*stroke);
        if (!row.yazi.empty()) {
            if (const auto key = yazi_keys.find(std::string(row.yazi)); key != yazi_keys.end()) {
                line.yazi = key->second;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace tovimar
