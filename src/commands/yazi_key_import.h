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

// The action a command number binds, if any.
std::optional<Action> yazi_import_action(uint8_t command);

struct YaziKeyEntry {
    std::string key;
    uint8_t command = 0;
    bool operator==(const YaziKeyEntry&) const = default;
};

// The claimed keys in order, the fixed entries included.
std::vector<YaziKeyEntry> collect_yazi_key_entries(const std::vector<KeyHint>& rows);

// The entries whose number has an action, as "!Input" bindings. The user's rows that bind
// nothing (`unbound_key_rows`) are named in one log line,
// "keymap: {n} rows not bound: {on} → {run}; …".
std::vector<KeyBindingRow> import_yazi_key_bindings(const std::vector<KeyHint>& rows);

// The rows other than the built-in ones that give no binding: a command the import does not
// know or binds nothing for, a key that does not translate (a sequence of keys among them), or a
// key an earlier row claimed. A row that only repeats a built-in row's key and command is not
// listed.
std::vector<KeyHint> unbound_key_rows(const std::vector<KeyHint>& rows);

// "{on} → {run}" of a row.
std::string key_row_text(const KeyHint& row);

}  // namespace tovimar
