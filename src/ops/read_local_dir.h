#pragma once
// Whether a local folder can be opened for listing.

#include <string>

#include "platform/result.h"

namespace tovimar {

// Opens the folder for listing and closes it at once; fails with
// "Cannot read local directory: {e}", {e} the system's message.
Status read_local_dir(const std::string& path);

}  // namespace tovimar
