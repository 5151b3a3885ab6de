/*
 * Maps shown texts of one language back to their English keys and looks those keys up in another
 * language.
 */
#include "data/retranslation.h"

#include "data/translation.h"

namespace tovimar {

Retranslation::Retranslation(uint8_t from, uint8_t to) : from_(from), to_(to) {
    const TranslationTable& table = translation_table();
    // The map holds views, not copies, so the table's text must outlive this object.
    keys_.reserve(table.size());
    for (std::size_t row = 0; row < table.size(); ++row) {
        const std::string_view key = table.cell(row, 0);
        const std::string_view shown = from == 0 ? key : table.cell(row, from);
        if (!shown.empty()) keys_.emplace(shown, key);  // the first row wins, as lookups do
    }
}

std::optional<std::string_view> Retranslation::key_of(std::string_view shown) const {
    const auto found = keys_.find(shown);
    if (found == keys_.end()) return std::nullopt;
    return found->second;
}

// Asks the table, not `keys_`, which holds just one key for a text shared by several rows.
bool Retranslation::shows(std::string_view key, std::string_view shown) const {
    return translation_table().lookup(key, from_) == shown;
}

std::string Retranslation::turned(std::string_view key) const {
    return std::string(translation_table().lookup(key, to_));
}

}  // namespace tovimar
