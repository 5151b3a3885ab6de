#pragma once
// Keystrokes in the key map's notation: modifiers "ctrl-", "shift-", "alt-" (printed in that
// order) before a key name ("escape", "enter", "delete", "backspace", "space", "tab", "up", "down",
// "left", "right", "pageup", "pagedown", "home", "end", "insert", "f1".."f12") or one character.
//
// One canonical form per physical key: a shifted character of the US layout is its base key with
// shift, so ":" and "shift-;" are the same keystroke, and so are "D" and "shift-d".

#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

struct Keystroke {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    std::string key;  // a lower-case key name or one character
    bool operator==(const Keystroke&) const = default;
};

// The keystroke with a capital letter or US shifted character replaced by shift + base key.
Keystroke canonical_keystroke(Keystroke stroke);

// Parses the notation into canonical form; "c-s-x" or "ctrl-s-x" are not keystrokes.
Result<Keystroke> parse_keystroke(std::string_view text);

// "ctrl-shift-alt-c", "shift-;".
std::string keystroke_text(const Keystroke& stroke);

// Whether `name` is one of the named keys above.
bool is_named_key(std::string_view name);

}  // namespace tovimar
