/*
 * Looks up interface texts in the current language's column and fills in their placeholders.
 * tr_static does the lookup, tr copies its result, and the filling functions work on that copy.
 * Two atomics are shared by all threads: the current column and an optional table for tests. The
 * built-in table is created on first use and doesn't change afterwards.
 */
#include "data/translation.h"

#include <atomic>

namespace tovimar {

namespace {

// A code's position is its column number, so the order must match that of the cells in a
// TranslationRow.
constexpr std::array<std::string_view, kLanguageCount> kCodes{"en", "zh-CN", "zh-TW", "de",
                                                              "fr", "ja",    "ko"};

std::atomic<uint8_t> g_column{0};
// Stored with release and loaded with acquire, so a thread that sees the pointer also sees the
// finished table. The column is a plain number that publishes no other data, so relaxed order is
// enough for it.
std::atomic<const TranslationTable*> g_test_table{nullptr};

}  // namespace

TranslationTable::TranslationTable(std::span<const TranslationRow> rows) {
    rows_.reserve(rows.size());
    for (const TranslationRow& row : rows) {
        auto& own = rows_.emplace_back();
        for (std::size_t c = 0; c < kLanguageCount; ++c) own[c] = std::string(row[c]);
    }
    // The index keys are views into rows_, so it is filled only once all rows are in place; a
    // vector growing later could move short strings and leave the views dangling.
    first_row_.reserve(rows_.size());
    // emplace keeps the first entry, so a key listed twice answers with its earlier row.
    for (std::size_t r = 0; r < rows_.size(); ++r) first_row_.emplace(rows_[r][0], r);
}

std::string_view TranslationTable::cell(std::size_t row, std::size_t column) const {
    return rows_.at(row).at(column);
}

std::string_view TranslationTable::lookup(std::string_view key, std::size_t column) const {
    if (column == 0 || column >= kLanguageCount) return key;
    auto it = first_row_.find(key);
    if (it == first_row_.end()) return key;
    const std::string& text = rows_[it->second][column];
    return text.empty() ? key : std::string_view(text);
}

bool TranslationTable::matches_any(std::string_view key, std::string_view text) const {
    if (text == key) return true;
    auto it = first_row_.find(key);
    if (it == first_row_.end()) return false;
    for (const std::string& cell : rows_[it->second]) {
        // An empty cell means untranslated; without the check an empty text would match it.
        if (!cell.empty() && cell == text) return true;
    }
    return false;
}

const TranslationTable& translation_table() {
    if (const TranslationTable* test = g_test_table.load(std::memory_order_acquire)) return *test;
    // Initialized once even when several threads arrive together; a call answered by a test table
    // doesn't reach it.
    static const TranslationTable builtin(builtin_translation_rows());
    return builtin;
}

void use_translation_table_for_tests(const TranslationTable* table) {
    g_test_table.store(table, std::memory_order_release);
}

uint8_t language_index(std::string_view code) {
    // Starts at 1 because "en" and unknown codes both end at 0. Codes must match exactly: "de-DE"
    // is unknown.
    for (std::size_t c = 1; c < kLanguageCount; ++c) {
        if (kCodes[c] == code) return static_cast<uint8_t>(c);
    }
    return 0;
}

std::string_view language_code(uint8_t column) {
    return column < kLanguageCount ? kCodes[column] : kCodes[0];
}

uint8_t current_language_column() { return g_column.load(std::memory_order_relaxed); }

void set_language_column(uint8_t column) {
    g_column.store(column < kLanguageCount ? column : 0, std::memory_order_relaxed);
}

std::string_view tr_static(std::string_view key) {
    const uint8_t column = current_language_column();
    if (column == 0) return key;
    return translation_table().lookup(key, column);
}

std::string tr(std::string_view key) { return std::string(tr_static(key)); }

std::string tr_named(std::string_view key, std::span<const NamedValue> pairs) {
    std::string text = tr(key);
    for (const NamedValue& pair : pairs) {
        std::size_t pos = 0;
        while (true) {
            const std::size_t open = text.find('{', pos);
            if (open == std::string::npos) break;
            const std::size_t close = text.find('}', open);
            if (close == std::string::npos) break;
            std::string_view inside = std::string_view(text).substr(open + 1, close - open - 1);
            inside = inside.substr(0, inside.find(':'));
            if (inside == pair.name) {
                text.replace(open, close - open + 1, pair.value);
                // Going on behind the value prevents an endless loop when it contains its own
                // "{name}".
                pos = open + pair.value.size();
            } else {
                pos = close + 1;
            }
        }
    }
    return text;
}

std::string tr_named(std::string_view key, std::initializer_list<NamedValue> pairs) {
    return tr_named(key, std::span<const NamedValue>(pairs.begin(), pairs.size()));
}

std::string tr_positional(std::string_view key, std::span<const std::string_view> values) {
    std::string text = tr(key);
    std::size_t pos = 0;
    for (std::string_view value : values) {
        // Names in the braces are ignored, so "{a} of {b}" with 3 and 10 gives "3 of 10", and a
        // translation must keep the order of the values.
        const std::size_t open = text.find('{', pos);
        if (open == std::string::npos) break;
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string::npos) break;
        text.replace(open, close - open + 1, value);
        pos = open + value.size();
    }
    return text;
}

std::string tr_positional(std::string_view key, std::initializer_list<std::string_view> values) {
    return tr_positional(key, std::span<const std::string_view>(values.begin(), values.size()));
}

bool matches_any_translation(std::string_view key, std::string_view text) {
    return translation_table().matches_any(key, text);
}

}  // namespace tovimar
