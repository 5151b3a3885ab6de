#pragma once
// Permanent deletion that never follows links and never leaves its file system.

#include <string>

#include "platform/result.h"

namespace tovimar {

// Deletes `path`: a folder together with everything below it, anything else (a link included)
// by itself. Links inside are removed, never followed. A folder below on another file system (a
// mount point) is not entered and fails with EBUSY. The walk goes on past failed entries and
// returns the first error.
Status remove_path_no_follow(const std::string& path);

}  // namespace tovimar
