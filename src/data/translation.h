#pragma once
// Interface texts: every shown text is written as its English form and looked up in the
// translation table, whose column 0 holds the English keys and columns 1-6 the translations.
// A text the table does not hold (a file name, a system message) comes back unchanged.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tovimar {

inline constexpr std::size_t kLanguageCount = 7;

// One row: the English key, then zh-CN, zh-TW, de, fr, ja, ko. An empty cell is untranslated.
using TranslationRow = std::array<std::string_view, kLanguageCount>;

class TranslationTable {
public:
    explicit TranslationTable(std::span<const TranslationRow> rows);
    // The index points into the table's own texts, so copies would need a new one: move only.
    TranslationTable(TranslationTable&&) = default;
    TranslationTable& operator=(TranslationTable&&) = default;
    TranslationTable(const TranslationTable&) = delete;
    TranslationTable& operator=(const TranslationTable&) = delete;

    std::size_t size() const { return rows_.size(); }
    // Column `column` of row `row` (0-based), as stored.
    std::string_view cell(std::size_t row, std::size_t column) const;

    // The first row holding `key` answers with its text in `column`; the key itself when no row
    // holds it, when its cell is empty, or for column 0 and columns out of range.
    std::string_view lookup(std::string_view key, std::size_t column) const;

    // True when `text` is the key or one of the (non-empty) texts of the key's first row.
    bool matches_any(std::string_view key, std::string_view text) const;

private:
    std::vector<std::array<std::string, kLanguageCount>> rows_;
    std::unordered_map<std::string_view, std::size_t> first_row_;
};

// The rows compiled into the program from assets/translations.tsv.
std::span<const TranslationRow> builtin_translation_rows();

// The table the lookups below use: the built-in one unless a test put another in place.
const TranslationTable& translation_table();

// Test seam: until called again with nullptr, lookups use `table` (kept alive by the caller).
void use_translation_table_for_tests(const TranslationTable* table);

// The translation column for a language code: "zh-CN" 1, "zh-TW" 2, "de" 3, "fr" 4, "ja" 5,
// "ko" 6, anything else 0 (English).
uint8_t language_index(std::string_view code);

// The code of a column 0-6 ("en" for anything out of range).
std::string_view language_code(uint8_t column);

// The process-wide current column; written on the UI thread, read from any thread.
uint8_t current_language_column();
void set_language_column(uint8_t column);  // out-of-range columns mean English

// The key in the current language (English makes no lookup at all).
std::string tr(std::string_view key);

// Like tr without copying: a view into the table, or `key` itself (then it lives as long as the
// caller's text does).
std::string_view tr_static(std::string_view key);

struct NamedValue {
    std::string_view name;
    std::string_view value;
};

// tr, then each pair in turn fills every "{name}" (also "{name:anything}") with its value.
// A value inserted by a pair is not scanned again by that pair, but is by the pairs after it.
std::string tr_named(std::string_view key, std::span<const NamedValue> pairs);
std::string tr_named(std::string_view key, std::initializer_list<NamedValue> pairs);

// tr, then the values fill the brace pairs in order, whatever they hold; extra values are
// ignored and unfilled braces stay.
std::string tr_positional(std::string_view key, std::span<const std::string_view> values);
std::string tr_positional(std::string_view key, std::initializer_list<std::string_view> values);

// True when `text` is `key` or any of its translations (a stored text in any language).
bool matches_any_translation(std::string_view key, std::string_view text);

}  // namespace tovimar
