#pragma once
// What a Yazi line mode asks the pane's rows to show beside the kind.

#include <string_view>

namespace tovimar {

// The lower-cased line mode contains "permissions" or "owner", or is "all".
bool linemode_shows_permissions(std::string_view line_mode);

// The lower-cased line mode contains "owner", or is "all".
bool linemode_shows_owner(std::string_view line_mode);

}  // namespace tovimar
