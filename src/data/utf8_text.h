#pragma once
// Byte strings from the OS (file names, paths, system messages) as UTF-8 text.

#include <string>
#include <string_view>

namespace tovimar {

bool is_valid_utf8(std::string_view bytes);

// `bytes` with each maximal invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace tovimar
