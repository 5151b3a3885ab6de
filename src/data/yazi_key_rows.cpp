/*
 * Turns the manager key lists of a keymap text into rows and merges them with a built-in list.
 * read_yazi_key_rows cuts the wanted tables out of the text, parses them and flattens their
 * entries into KeyHint rows. with_user_key_rows compares keys through translate_yazi_key, so that
 * two spellings of one key, such as <Enter> and <Return>, count as the same. Translation serves
 * the comparison only: the rows keep the key text they came with. The functions share no state.
 */
#include "data/yazi_key_rows.h"

#include <toml++/toml.h>

#include <algorithm>
#include <set>

#include "data/toml_part.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "data/yazi_config.h"

namespace tovimar {
namespace {

// Rows under mgr come before rows under manager, as read_yazi_key_rows walks this order.
constexpr std::string_view kManagerTables[] = {"mgr", "manager"};
// This is also the order of the rows returned, whatever the order of the lists in the file.
constexpr std::string_view kKeyLists[] = {"prepend_keymap", "keymap", "append_keymap"};

bool is_manager_part(std::string_view key) {
    return std::any_of(std::begin(kManagerTables), std::end(kManagerTables),
                       [&](std::string_view table) {
                           // The dot test accepts "mgr.keymap" but not "mgrx", which merely starts
                           // with the same letters.
                           return key == table ||
                                  (key.starts_with(table) && key.size() > table.size() &&
                                   key[table.size()] == '.');
                       });
}

// A string, or the strings of a list joined by `separator` (none when empty or not strings).
std::optional<std::string> joined_strings(const toml::node_view<const toml::node> node,
                                          std::string_view separator, bool first_only) {
    if (const auto one = node.value<std::string>()) return *one;
    const toml::array* many = node.as_array();
    if (!many || many->empty()) return std::nullopt;
    std::string out;
    for (const toml::node& item : *many) {
        const auto text = item.value<std::string>();
        // One item that is not a string discards the whole list, but with first_only the items
        // after the first are not looked at.
        if (!text) return std::nullopt;
        if (!out.empty()) out += separator;
        out += *text;
        if (first_only) break;
    }
    return out;
}

std::string_view strip_ends(std::string_view text, std::string_view chars) {
    while (!text.empty() && chars.find(text.front()) != std::string_view::npos) {
        text.remove_prefix(1);
    }
    while (!text.empty() && chars.find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    return text;
}

// `lower` without every leading `short_form` and then every leading `long_form`.
std::string_view strip_prefixes(std::string_view lower, std::string_view short_form,
                                std::string_view long_form) {
    while (lower.starts_with(short_form)) lower.remove_prefix(short_form.size());
    while (lower.starts_with(long_form)) lower.remove_prefix(long_form.size());
    return lower;
}

// Counts the bytes that start a code point, those not of the form 10xxxxxx: "é" is C3 A9 in UTF-8,
// and only C3 counts. The text must be valid first, or stray bytes would make the count
// meaningless.
bool is_single_character(std::string_view text) {
    if (text.empty() || !is_valid_utf8(text)) return false;
    size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return count == 1;
}

// Yazi's names of keys that the keystroke notation names too, lower-cased, and those names.
std::optional<std::string_view> named_key(std::string_view lower) {
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"space", "space"},       {"enter", "enter"},         {"return", "enter"},
        {"esc", "escape"},        {"escape", "escape"},       {"backspace", "backspace"},
        {"bs", "backspace"},      {"tab", "tab"},             {"left", "left"},
        {"right", "right"},       {"up", "up"},               {"down", "down"},
        {"pageup", "pageup"},     {"pagedown", "pagedown"},   {"home", "home"},
        {"end", "end"},           {"delete", "delete"},       {"insert", "insert"},
        {"/", "/"},               {".", "."},                 {";", ";"},
    };
    for (const auto& [yazi, ours] : names) {
        if (lower == yazi) return ours;
    }
    // F1 … F12
    if (lower.size() >= 2 && lower.size() <= 3 && lower.front() == 'f') {
        // At most two characters follow the f, so std::stoi cannot overflow, and the size test
        // above ensures at least one. "f12" gives 12 and passes; "f0", "f13" and "f01" do not.
        const std::string_view digits = lower.substr(1);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            const int number = std::stoi(std::string(digits));
            if (number >= 1 && number <= 12 && digits.front() != '0') return lower;
        }
    }
    return std::nullopt;
}

}  // namespace

Result<std::vector<KeyHint>> read_yazi_key_rows(std::string_view text) {
    toml::table doc;
    try {
        // The lines outside the manager tables are left blank, so the line number of a parse error
        // is that of the full text.
        doc = toml::parse(toml_tables_part(text, is_manager_part));
    } catch (const toml::parse_error& error) {
        return Error{"line " + std::to_string(error.source().begin.line) + ": " +
                     std::string(error.description())};
    }
    std::vector<KeyHint> rows;
    for (const std::string_view table : kManagerTables) {
        for (const std::string_view list : kKeyLists) {
            const toml::array* entries = doc[table][list].as_array();
            if (!entries) continue;
            for (const toml::node& node : *entries) {
                const toml::table* entry = node.as_table();
                if (!entry) continue;
                const std::optional<std::string> on = joined_strings((*entry)["on"], " ", false);
                const std::optional<std::string> run = joined_strings((*entry)["run"], "", true);
                if (!on || !run || on->empty() || run->empty()) continue;
                rows.push_back({*on, *run, (*entry)["desc"].value_or(std::string())});
            }
        }
    }
    return rows;
}

std::optional<std::string> translate_yazi_key(std::string_view key) {
    if (is_single_character(key)) return std::string(key);  // also a quote or a bracket
    const std::string unquoted = toml_string_value(key);
    if (unquoted.empty()) return std::nullopt;
    // The wrappers come off from the outside in: brackets, blanks, quotes, then angle brackets, so
    // ["<F2>"] ends as F2.
    std::string_view plain = unquoted;
    while (plain.starts_with('[')) plain.remove_prefix(1);
    while (plain.ends_with(']')) plain.remove_suffix(1);
    plain = trim_white_space(plain);
    plain = strip_ends(plain, "\"");
    plain = strip_ends(plain, "'");
    plain = strip_ends(plain, "<>");
    const std::string lower_text = to_lower_ascii(plain);
    const std::string_view lower = lower_text;
    for (const auto& [short_form, long_form] :
         {std::pair{"c-", "ctrl-"}, std::pair{"a-", "alt-"}, std::pair{"s-", "shift-"}}) {
        // The first modifier found decides, and the rest is taken as it stands in lower case:
        // "<C-G>" gives "ctrl-g" and "<S-Tab>" gives "shift-tab".
        if (lower.starts_with(short_form) || lower.starts_with(long_form)) {
            return long_form + std::string(strip_prefixes(lower, short_form, long_form));
        }
    }
    if (const std::optional<std::string_view> name = named_key(lower)) return std::string(*name);
    // Uses plain, not lower, so "<X>" keeps its capital.
    if (is_single_character(plain)) return std::string(plain);
    return std::nullopt;
}

std::vector<KeyHint> with_user_key_rows(const std::vector<KeyHint>& builtin,
                                        const std::vector<KeyHint>& user) {
    std::set<std::string> claimed;
    for (const KeyHint& row : user) {
        if (std::optional<std::string> key = translate_yazi_key(row.key)) claimed.insert(*key);
    }
    std::vector<KeyHint> rows;
    for (const KeyHint& row : builtin) {
        const std::optional<std::string> key = translate_yazi_key(row.key);
        // A built-in key that does not translate, such as the sequence "g d", cannot be compared
        // and stays. The user rows are appended whole, duplicates included.
        if (!key || !claimed.contains(*key)) rows.push_back(row);
    }
    rows.insert(rows.end(), user.begin(), user.end());
    return rows;
}

}  // namespace tovimar
