/*
 * Applies one key to a text, either erasing its last character or appending what the key holds
 * without control characters. ICU's macros step by whole UTF-8 characters, so neither way cuts one
 * in half.
 */
#include "data/typed_text.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace tovimar {

namespace {

bool is_control(UChar32 c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

bool is_backspace_key(std::string_view key) { return key == "\b" || key == "Backspace"; }

void erase_last_character(std::string& text) {
    // U8_PREV_OR_FFFD needs at least one byte before end.
    if (text.empty()) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t end = static_cast<int32_t>(text.size());
    UChar32 c = 0;
    U8_PREV_OR_FFFD(bytes, 0, end, c);
    text.resize(static_cast<size_t>(end));
}

std::string without_control_characters(std::string_view key) {
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(key.data());
    const auto length = static_cast<int32_t>(key.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        // Ill-formed bytes read as U+FFFD, which is no control character, so they are appended
        // unchanged; plain U8_NEXT would give a negative value, which is_control would accept.
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        if (!is_control(c)) out.append(key.substr(start, static_cast<size_t>(i - start)));
    }
    return out;
}

void type_key_into(std::string& text, std::string_view key) {
    if (is_backspace_key(key)) {
        erase_last_character(text);
    } else {
        text += without_control_characters(key);
    }
}

}  // namespace tovimar
