#pragma once
// Keys typed into a one-line text held by the model (find text, filter, prompts): the key text
// of Backspace removes the last character, any other key adds its characters without the
// control characters.

#include <string>
#include <string_view>

namespace tovimar {

// "\b" (U+0008) or the key name "Backspace".
bool is_backspace_key(std::string_view key);

// Removes the last UTF-8 character (a stray byte counts as one); nothing when empty.
void erase_last_character(std::string& text);

// The key's characters without code points below U+0020 and from U+007F to U+009F.
std::string without_control_characters(std::string_view key);

// Backspace erases the last character; any other key appends without control characters.
void type_key_into(std::string& text, std::string_view key);

}  // namespace tovimar
