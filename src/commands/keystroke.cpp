/*
 * Reads, normalises and prints keystrokes. `parse_keystroke` strips the modifiers, checks that one
 * key is left and passes the result through `canonical_keystroke`, so that bindings and pressed
 * keys can be compared with plain equality.
 */
#include "commands/keystroke.h"

#include <algorithm>
#include <array>

#include "data/utf8.h"

namespace tovimar {
namespace {

constexpr std::array<std::string_view, 27> named_keys = {
    "escape", "enter",  "delete",   "backspace", "space", "tab",    "up",  "down", "left",
    "right",  "pageup", "pagedown", "home",      "end",   "insert", "f1",  "f2",   "f3",
    "f4",     "f5",     "f6",       "f7",        "f8",    "f9",     "f10", "f11",  "f12"};

// Shifted characters of the US layout and their base keys.
constexpr std::string_view shifted_chars = "~!@#$%^&*()_+{}|:\"<>?";
// Paired with `shifted_chars` by position, so both strings must keep the same length and order:
// ":" is at index 16 there and ";" at index 16 here.
constexpr std::string_view base_chars = "`1234567890-=[]\\;',./";

bool is_one_character(std::string_view text) {
    if (text.empty() || !is_valid_utf8(text)) return false;
    const auto lead = static_cast<unsigned char>(text.front());
    // The lead byte gives the length of the character; the text is already known to be valid
    // UTF-8. "é" is C3 A9, so the lead 0xc3 means 2 bytes and the size matches, while "ab" has a
    // length of 1 and fails.
    const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0x80 ? 2 : 1;
    if (text.size() != length) return false;
    if (length == 1) return lead > 0x20 && lead != 0x7f;
    // U+0080..U+009F are control characters too.
    return !(lead == 0xc2 && static_cast<unsigned char>(text[1]) < 0xa0);
}

}  // namespace

// Named keys and characters beyond ASCII are longer than one byte and pass unchanged. Applying it
// twice gives the same result as once.
Keystroke canonical_keystroke(Keystroke stroke) {
    if (stroke.key.size() != 1) return stroke;
    const char c = stroke.key.front();
    if (c >= 'A' && c <= 'Z') {
        stroke.key = std::string(1, static_cast<char>(c - 'A' + 'a'));
        stroke.shift = true;
    } else if (const size_t at = shifted_chars.find(c); at != std::string_view::npos) {
        stroke.key = std::string(1, base_chars[at]);
        stroke.shift = true;
    }
    return stroke;
}

Result<Keystroke> parse_keystroke(std::string_view text) {
    Keystroke stroke;
    std::string_view rest = text;
    const auto take_modifier = [&](std::string_view prefix, bool& flag) {
        // A key may itself be "-": "ctrl--" is ctrl with "-".
        if (!rest.starts_with(prefix) || rest.size() == prefix.size() || flag) return false;
        flag = true;
        rest.remove_prefix(prefix.size());
        return true;
    };
    // Modifiers may come in any order, but each only once: in "ctrl-ctrl-x" the second prefix is
    // refused, "ctrl-x" is left over as the key, and the parse fails.
    while (take_modifier("ctrl-", stroke.ctrl) || take_modifier("shift-", stroke.shift) ||
           take_modifier("alt-", stroke.alt)) {
    }
    if (!is_named_key(rest) && !is_one_character(rest)) {
        return Error{"not a keystroke: " + std::string(text)};
    }
    stroke.key = std::string(rest);
    return canonical_keystroke(std::move(stroke));
}

std::string keystroke_text(const Keystroke& stroke) {
    std::string text;
    if (stroke.ctrl) text += "ctrl-";
    if (stroke.shift) text += "shift-";
    if (stroke.alt) text += "alt-";
    return text + stroke.key;
}

bool is_named_key(std::string_view name) {
    return std::find(named_keys.begin(), named_keys.end(), name) != named_keys.end();
}

}  // namespace tovimar
