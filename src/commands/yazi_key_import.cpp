#include "commands/yazi_key_import.h"

#include <set>

#include "data/app_log.h"
#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {
namespace {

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

bool is_single_character(std::string_view text) {
    if (text.empty() || !is_valid_utf8(text)) return false;
    size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return count == 1;
}

}  // namespace

std::optional<uint8_t> yazi_import_command(std::string_view run) {
    const std::string_view text = trim_white_space(run);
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
        return has("all") ? std::nullopt : Number(26);
    }
    if (word == "focus_filter") return 27;
    if (word == "unyank") return 28;
    if (word == "toggle_all") {
        return Number(has("--state=on") ? 19 : has("--state=off") ? 30 : 29);
    }
    if (word == "find_arrow") return Number(has("--previous") ? 32 : 31);
    if (word == "follow") return 33;
    if (word == "tasks" || word == "tasks_show" || word == "tasks:inspect") return 36;
    if (word == "spot") return 37;
    return std::nullopt;
}

std::optional<std::string> translate_yazi_key(std::string_view key) {
    if (is_single_character(key)) return std::string(key);  // also a quote or a bracket
    const std::string unquoted = toml_string_value(key);
    if (unquoted.empty()) return std::nullopt;
    std::string_view plain = unquoted;
    while (plain.starts_with('[')) plain.remove_prefix(1);
    while (plain.ends_with(']')) plain.remove_suffix(1);
    plain = trim_white_space(plain);
    plain = strip_ends(plain, "\"");
    plain = strip_ends(plain, "'");
    plain = strip_ends(plain, "<>");
    const std::string lower_text = to_lower_ascii(plain);
    const std::string_view lower = lower_text;
    if (lower.starts_with("c-") || lower.starts_with("ctrl-")) {
        return "ctrl-" + std::string(strip_prefixes(lower, "c-", "ctrl-"));
    }
    if (lower.starts_with("a-") || lower.starts_with("alt-")) {
        return "alt-" + std::string(strip_prefixes(lower, "a-", "alt-"));
    }
    if (lower.starts_with("s-") || lower.starts_with("shift-")) {
        return "shift-" + std::string(strip_prefixes(lower, "s-", "shift-"));
    }
    if (lower == "space" || lower == "<space>") return "space";
    if (lower == "enter" || lower == "return") return "enter";
    if (lower == "esc" || lower == "escape") return "escape";
    if (lower == "backspace" || lower == "bs") return "backspace";
    for (const std::string_view kept : {"tab", "left", "right", "up", "down", "/", ".", ";"}) {
        if (lower == kept) return std::string(lower);
    }
    if (is_single_character(plain)) return std::string(plain);
    return std::nullopt;
}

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
        if (seen.insert(key).second) entries.push_back({std::move(key), command});
    };
    const size_t builtin_rows = builtin_key_hints().size();
    for (size_t i = 0; i < rows.size(); ++i) {
        const KeyHint& row = rows[i];
        const std::optional<uint8_t> command = yazi_import_command(row.run);
        if (!command) {
            if (i >= builtin_rows) {
                log_line("keys", "yazi key map row on=\"" + to_valid_utf8(row.key) + "\" run=\"" +
                                     to_valid_utf8(row.run) + "\" maps to no command; skipped");
            }
            continue;
        }
        std::optional<std::string> key = translate_yazi_key(row.key);
        if (!key) continue;
        offer(std::move(*key), *command);
    }
    static const YaziKeyEntry fixed[] = {{"/", 21}, {"ctrl-g", 21}, {"f", 22}, {"g", 23},
                                         {".", 20}, {"s", 24},      {"u", 14}, {"i", 15},
                                         {"v", 25}, {"space", 26}};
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
    return bindings;
}

}  // namespace tovimar
