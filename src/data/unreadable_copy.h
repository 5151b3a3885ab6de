#pragma once
// A settings or session file that does not parse is kept aside before it is first overwritten,
// so the user's data is never lost to the defaults.

#include <cstdint>
#include <string>

#include "platform/result.h"

namespace tovimar {

// Keeps `path` as `<path>.unreadable-<UTC YYYYMMDD-HHMMSS>` (a hard link, else a copy) and
// returns the kept path; a name already taken in that second gets "-2", "-3", … after it. A
// missing file keeps nothing and succeeds with "".
Result<std::string> keep_unreadable_copy(const std::string& path, int64_t now_unix);

// The same, but the file moves to the kept name, so `path` is free for a fresh file.
Result<std::string> move_unreadable_aside(const std::string& path, int64_t now_unix);

}  // namespace tovimar
