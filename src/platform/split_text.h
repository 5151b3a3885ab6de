#pragma once
// Splitting a list text (PATH, mountinfo fields, desktop-entry lists) at one delimiter.

#include <string_view>
#include <vector>

namespace tovimar {

// The pieces of `text` between `delimiter`s, empty pieces left out. The views point into `text`.
std::vector<std::string_view> split_nonempty(std::string_view text, char delimiter);

}  // namespace tovimar
