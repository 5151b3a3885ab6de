#pragma once
// White space as Unicode defines it (the White_Space property), so a name padded with
// ideographic or no-break spaces counts as blank just like one padded with ASCII blanks.

#include <string_view>

namespace tovimar {

// `text` without white space at either end; invalid UTF-8 is never white space.
std::string_view trim_white_space(std::string_view text);

// True for an empty text or one made only of white space.
bool is_blank(std::string_view text);

}  // namespace tovimar
