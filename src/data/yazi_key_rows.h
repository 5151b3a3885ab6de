#pragma once
// The rows of Yazi's `keymap.toml` and its key names: the file manager's key lists read as
// TOML, the program's own rows with the user's replacing those of the same key, and Yazi's key
// texts in the program's keystroke notation.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tovimar {

struct KeyHint {
    std::string key;  // Yazi's notation; the keys of a sequence joined by blanks ("g d")
    std::string run;  // a Yazi command
    std::string desc;
    bool operator==(const KeyHint&) const = default;
};

// The rows of the file manager's key lists of a keymap.toml text: under [mgr] (or the older
// [manager]) its prepend_keymap, keymap and append_keymap, in the order Yazi tries them, each in
// file order. A row needs `on` and `run`; `run` as a list gives its first command. Only those
// tables are read as TOML, so the rest of the file may be looser; fails with "line {n}: {what}"
// when they are not TOML.
Result<std::vector<KeyHint>> read_yazi_key_rows(std::string_view text);

// A key text in the keystroke notation ("<C-g>" → "ctrl-g", "<F2>" → "f2", "<PageUp>" →
// "pageup", "X" stays "X", "'" stays "'"); none when it does not translate, a sequence of keys
// among them. Only one modifier prefix is translated: "c-s-x" gives "ctrl-s-x".
std::optional<std::string> translate_yazi_key(std::string_view key);

// The built-in rows less those whose key a user row also names, then the user rows: the user's
// binding of a key replaces the program's.
std::vector<KeyHint> with_user_key_rows(const std::vector<KeyHint>& builtin,
                                        const std::vector<KeyHint>& user);

}  // namespace tovimar
