/*
 * Builds the table by walking the reference rows in order, dropping those the filter rejects and
 * joining the rest with their bound key and Yazi key. The hint map is built once, ahead of the
 * loop.
 */
#include "settings/keys_page_rows.h"

#include <algorithm>
#include <cctype>

#include "settings/keymap_reference.h"

namespace tovimar {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // `unsigned char` matters: `tolower` is undefined for most negative values, which bytes above
    // 127 can be as plain `char`.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::vector<KeysPageRow> keys_page_rows(const KeyMap& key_map, const std::vector<KeyHint>& hints,
                                        std::string_view filter) {
    const YaziKeysByCommand yazi = yazi_keys_by_command(hints);
    const std::string wanted = lower(filter);
    std::vector<KeysPageRow> rows;
    for (const KeymapReferenceRow& reference : keymap_reference_rows()) {
        if (!wanted.empty() && lower(reference.label).find(wanted) == std::string::npos) continue;
        KeysPageRow row{reference.label, {}, {}, "keyedit-"};
        if (const auto stroke = first_ranked_binding(key_map, reference.action, KeyContext::not_input))
            row.windows = keystroke_label(*stroke);
        // A hint with a blank run text is stored under an empty command, so rows without a
        // counterpart must not take its key.
        if (const auto key = yazi.find(std::string(reference.yazi));
            !reference.yazi.empty() && key != yazi.end()) {
            row.yazi = key->second;
        }
        std::string label(reference.label);
        // "Open / enter" ends as "keyedit-Open-/-enter".
        std::ranges::replace(label, ' ', '-');
        row.edit_id += label;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace tovimar
