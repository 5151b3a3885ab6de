/*
 * Translates key map rows into bindings: the run text gives a command number, the first usable row
 * on a key claims it, and the number gives the action. `key_entry_of` joins key translation and
 * command lookup for both the collector and the unbound report, so the two agree on which rows are
 * usable. Both walk the rows in order, which makes the row order significant.
 * `import_yazi_key_bindings` ties this together: it binds the entries that have an action and logs
 * the rows left over.
 */
#include "commands/yazi_key_import.h"

#include <algorithm>
#include <set>

#include "data/app_log.h"
#include "data/utf8.h"

namespace tovimar {
namespace {

// The translated key and command number of a row that has both.
std::optional<YaziKeyEntry> key_entry_of(const KeyHint& row) {
    // A row with an unknown command returns here, before its key is translated, and so never
    // claims that key.
    const std::optional<uint8_t> command = yazi_import_command(row.run);
    if (!command) return std::nullopt;
    std::optional<std::string> key = translate_yazi_key(row.key);
    if (!key) return std::nullopt;
    return YaziKeyEntry{std::move(*key), *command};
}

// Compares whole rows, so a user row on a built-in key with another command does not count as
// built in.
bool is_builtin_row(const KeyHint& row) {
    const std::vector<KeyHint>& builtin = builtin_key_hints();
    return std::find(builtin.begin(), builtin.end(), row) != builtin.end();
}

}  // namespace

// Matches the first word exactly and then searches the whole text for flags, in any position:
// "shell --block" gives 1 and "shell" alone gives 0. The numbers 0 to 34 equal the `YaziCommand`
// values, so a change to one side needs the same change on the other.
std::optional<uint8_t> yazi_import_command(std::string_view run) {
    const std::string_view text = trim_white_space(run);
    // Without a blank, `find_first_of` returns npos and `substr` takes the whole text.
    const std::string_view word = text.substr(0, text.find_first_of(" \t"));
    const auto has = [&](std::string_view flag) {
        return text.find(flag) != std::string_view::npos;
    };
    using Number = std::optional<uint8_t>;
    if (word == "shell") return Number(has("--block") ? 1 : 0);
    if (word == "escape") return 2;
    if (word == "close") return 3;
    if (word == "leave") return 4;
    if (word == "enter") return 5;
    if (word == "open") return Number(has("--interactive") ? 7 : 6);
    if (word == "yank") return Number(has("--cut") ? 9 : 8);
    if (word == "paste") return 10;
    if (word == "remove") return 11;
    if (word == "rename") return 12;
    if (word == "refresh") return 13;
    if (word == "back") return 14;
    if (word == "forward") return 15;
    // Upward movement is the tested case: "arrow -1" and "arrow top" give 16, and text without
    // these marks, such as "arrow 1", gives 17.
    if (word == "arrow") return Number(has("top") || has("-1") || has("prev") ? 16 : 17);
    if (word == "tab_create") return 18;
    if (word == "create") return has("tab") ? Number(18) : std::nullopt;
    if (word == "select_all") return 19;
    if (word == "hidden") return 20;
    if (word == "toggle") return has("hidden") ? Number(20) : std::nullopt;
    if (word == "find" || word == "filter") return 21;
    if (word == "search") return 22;
    if (word == "cd") return 23;
    if (word == "sort") return Number(has("reverse") ? 34 : 24);
    if (word == "visual" || word == "visual_mode") return 25;
    if (word == "toggle_selection" || word == "select") {
        // This number toggles a single entry, so text containing "all" is dropped: "select" gives
        // 26, "select --all" gives none.
        return has("all") ? std::nullopt : Number(26);
    }
    if (word == "focus_filter") return 27;
    if (word == "unyank") return 28;
    if (word == "toggle_all") {
        // Tested in order: "--state=on" selects everything (19), "--state=off" clears the
        // selection (30), and without either the selection is inverted (29).
        return Number(has("--state=on") ? 19 : has("--state=off") ? 30 : 29);
    }
    if (word == "find_arrow") return Number(has("--previous") ? 32 : 31);
    if (word == "follow") return 33;
    // 36 and 37 lie past the last `YaziCommand` value and have no action below, so such a row can
    // claim its key but binds nothing.
    if (word == "tasks" || word == "tasks_show" || word == "tasks:inspect") return 36;
    if (word == "spot") return 37;
    return std::nullopt;
}

// Covers only part of the numbers. 21 and 27 share one action, while 11, the number of "remove",
// falls to `default` and yields no binding here.
std::optional<Action> yazi_import_action(uint8_t command) {
    switch (command) {
        case 14:
            return Action::NavBack;
        case 15:
            return Action::NavForward;
        case 20:
            return Action::WiredToggleHidden;
        case 21:
        case 27:
            return Action::WiredFind;
        case 22:
            return Action::WiredSearch;
        case 23:
            return Action::WiredCd;
        case 24:
            return Action::WiredSort;
        case 25:
            return Action::WiredToggleVisual;
        case 26:
            return Action::WiredToggleSelect;
        default:
            return std::nullopt;
    }
}

std::vector<YaziKeyEntry> collect_yazi_key_entries(const std::vector<KeyHint>& rows) {
    std::vector<YaziKeyEntry> entries;
    std::set<std::string> seen;
    const auto offer = [&](std::string key, uint8_t command) {
        // `insert` reports whether the key is new, so a later row on the same key is dropped. The
        // set stores a copy, which leaves `key` intact for the move.
        if (seen.insert(key).second) entries.push_back({std::move(key), command});
    };
    for (const KeyHint& row : rows) {
        if (std::optional<YaziKeyEntry> entry = key_entry_of(row)) {
            offer(std::move(entry->key), entry->command);
        }
    }
    static const YaziKeyEntry fixed[] = {{"/", 21}, {"ctrl-g", 21}, {"f", 22}, {"g", 23},
                                         {".", 20}, {"s", 24},      {"u", 14}, {"i", 15},
                                         {"v", 25}, {"space", 26}};
    // Offered last, so these act as defaults: once a row has claimed "g", the pair {"g", 23} is
    // skipped.
    for (const YaziKeyEntry& entry : fixed) offer(entry.key, entry.command);
    return entries;
}

std::vector<KeyBindingRow> import_yazi_key_bindings(const std::vector<KeyHint>& rows) {
    std::vector<KeyBindingRow> bindings;
    for (const YaziKeyEntry& entry : collect_yazi_key_entries(rows)) {
        if (const std::optional<Action> action = yazi_import_action(entry.command)) {
            bindings.push_back({entry.key, *action, KeyContext::not_input});
        }
    }
    if (const std::vector<KeyHint> unbound = unbound_key_rows(rows); !unbound.empty()) {
        std::string listed;
        for (const KeyHint& row : unbound) {
            if (!listed.empty()) listed += "; ";
            listed += to_valid_utf8(key_row_text(row));
        }
        log_line("keys", "keymap: " + std::to_string(unbound.size()) + " rows not bound: " + listed);
    }
    return bindings;
}

std::vector<KeyHint> unbound_key_rows(const std::vector<KeyHint>& rows) {
    // Holds pairs, so a row counts as a repeat of a built-in one only when key and number both
    // agree.
    std::set<std::pair<std::string, uint8_t>> builtin_entries;
    for (const KeyHint& row : builtin_key_hints()) {
        if (std::optional<YaziKeyEntry> entry = key_entry_of(row)) {
            builtin_entries.insert({entry->key, entry->command});
        }
    }
    std::vector<KeyHint> unbound;
    std::set<std::string> seen;
    for (const KeyHint& row : rows) {
        const std::optional<YaziKeyEntry> entry = key_entry_of(row);
        // Computed before the built-in test below, because built-in rows claim keys too: skipping
        // them earlier would make a later user row on such a key look bound. A row without an
        // entry claims nothing.
        const bool claims = entry && seen.insert(entry->key).second;
        if (is_builtin_row(row)) continue;
        // The first row on a key stays out of the report when its number has an action or the
        // built-in rows hold the same key and number. Other rows that get this far are reported.
        if (claims && (yazi_import_action(entry->command) ||
                       builtin_entries.contains({entry->key, entry->command}))) {
            continue;
        }
        unbound.push_back(row);
    }
    return unbound;
}

std::string key_row_text(const KeyHint& row) { return row.key + " \u2192 " + row.run; }

}  // namespace tovimar
