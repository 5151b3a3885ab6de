#pragma once
// UTF-8 checks for texts that come from outside (file names, decoded URLs).

#include <string>
#include <string_view>

namespace tovimar {

bool is_valid_utf8(std::string_view bytes);

// The bytes as valid UTF-8: each maximal invalid sequence becomes one U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// `text` without Unicode white space (White_Space property) at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace tovimar
