#pragma once
// Quoting for the few lines that do go through /bin/sh (the user's own command, opener rules).

#include <string>
#include <string_view>

namespace tovimar {

// `text` as one POSIX shell word: in single quotes, each "'" written as '\''.
std::string posix_single_quote(std::string_view text);

}  // namespace tovimar
