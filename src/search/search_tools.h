#pragma once
// Where the name search finds its outside programs: the copies of fd and rg the build stored in
// the program (written out into the data folder on first need), then copies beside the
// executable, then the search path (Debian names fd "fdfind").

#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

// "fd" or "rg": the stored copy, else `<exe dir>/tools/<name>`, else `<exe dir>/<name>`, the
// first that is an existing file. Other names skip the stored copy.
std::optional<std::string> find_search_tool(std::string_view name);

// `find_search_tool("fd")`, else "fd", then "fdfind", on PATH.
std::optional<std::string> find_fd();

}  // namespace tovimar
