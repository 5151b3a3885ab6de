#pragma once
// UTF-8 checks for texts that come from outside (file names, decoded URLs).

#include <cstddef>
#include <string>
#include <string_view>

namespace tovimar {

bool is_valid_utf8(std::string_view bytes);

// The bytes as valid UTF-8: each maximal invalid sequence becomes one U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// One character of `text` at byte `pos`: an invalid sequence is U+FFFD over its maximal invalid
// prefix (at least one byte).
struct Utf8Char {
    char32_t scalar;
    std::size_t length;
};
Utf8Char decode_utf8_at(std::string_view text, std::size_t pos);

// `c` written as UTF-8 at the end of `out`.
void append_utf8(std::string& out, char32_t c);

// UTF-16 code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view units);

// The Unicode White_Space property.
bool is_white_space(char32_t c);

// A name edited from `to_valid_utf8(original)`: the parts the edit left unchanged at its start and
// end take back the original bytes behind each U+FFFD; `edited` itself when `original` is valid.
std::string keep_unchanged_bytes(std::string_view original, std::string_view edited);

// `text` without Unicode white space (White_Space property) at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace tovimar
