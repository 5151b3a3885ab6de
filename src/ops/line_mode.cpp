/*
 * Lower-cases the line mode and searches it for words, so "Owner" turns on the permissions as well
 * as the owner, while "all" must be the whole text.
 */
#include "ops/line_mode.h"

#include <string>

#include "data/unicode_case.h"

namespace tovimar {

bool linemode_shows_permissions(std::string_view line_mode) {
    const std::string lower = to_lower_ascii(line_mode);
    return lower.find("permissions") != std::string::npos ||
           lower.find("owner") != std::string::npos || lower == "all";
}

bool linemode_shows_owner(std::string_view line_mode) {
    const std::string lower = to_lower_ascii(line_mode);
    return lower.find("owner") != std::string::npos || lower == "all";
}

}  // namespace tovimar
