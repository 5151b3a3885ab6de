#pragma once
// One key binding as written (a keystroke text, an action, a key context) and the 96 default
// bindings in the order in which they are installed.

#include <string>
#include <string_view>
#include <vector>

#include "commands/story_action.h"

namespace tovimar {

enum class KeyContext : uint8_t {
    any,        // wherever the focus is
    not_input,  // "!Input": no text input on the focus path
    input,      // "Input": a text input on the focus path
};

// The key context a text input declares.
inline constexpr std::string_view input_key_context = "Input";

// "", "!Input", "Input".
std::string_view key_context_text(KeyContext context);

struct KeyBindingRow {
    std::string keystroke;
    Action action;
    KeyContext context = KeyContext::any;
    bool operator==(const KeyBindingRow&) const = default;
};

const std::vector<KeyBindingRow>& default_key_bindings();

}  // namespace tovimar
