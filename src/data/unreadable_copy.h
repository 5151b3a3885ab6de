#pragma once
// A settings or session file that does not parse is kept aside before it is first overwritten,
// so the user's data is never lost to the defaults.

#include <cstdint>
#include <string>

#include "platform/result.h"

namespace tovimar {

// Keeps `path` as `<path>.unreadable-<UTC YYYYMMDD-HHMMSS>` (a hard link, else a copy) and
// returns the kept path. A missing file keeps nothing and succeeds with "".
Result<std::string> keep_unreadable_copy(const std::string& path, int64_t now_unix);

}  // namespace tovimar
