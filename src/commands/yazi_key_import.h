#pragma once
// Turns the rows of the Yazi key map (`load_key_hints`: the built-in rows, then `keymap.toml`)
// into further "!Input" bindings, appended after the defaults. Each row's command becomes a
// Yazi command number; the first row that yields a key text claims it, also when its number binds
// nothing, and ten fixed entries fill the keys no row claimed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/key_binding.h"
#include "data/yazi_config.h"

namespace tovimar {

// The Yazi command number of a run text (0..34, 36 tasks, 37 spot); none when the row is dropped.
std::optional<uint8_t> yazi_import_command(std::string_view run);

// A key text in the key map's notation ("<C-g>" → "ctrl-g", "X" stays "X"); none when it does
// not translate. Only one modifier prefix is translated: "c-s-x" gives "ctrl-s-x".
std::optional<std::string> translate_yazi_key(std::string_view key);

// The action a command number binds, if any.
std::optional<Action> yazi_import_action(uint8_t command);

struct YaziKeyEntry {
    std::string key;
    uint8_t command = 0;
    bool operator==(const YaziKeyEntry&) const = default;
};

// The claimed keys in order, the fixed entries included. A row after the built-in ones whose run
// text maps to no command leaves one log line naming it.
std::vector<YaziKeyEntry> collect_yazi_key_entries(const std::vector<KeyHint>& rows);

// The entries whose number has an action, as "!Input" bindings.
std::vector<KeyBindingRow> import_yazi_key_bindings(const std::vector<KeyHint>& rows);

}  // namespace tovimar
