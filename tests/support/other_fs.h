#pragma once
// A temp folder on another file system than the system temp folder, for moves across devices.

#include <memory>
#include <string>

#include "support/temp_dir.h"

namespace tovimar::testing {

// A fresh folder in /dev/shm when that is another file system than `here`; else none, and
// `why` says why.
std::unique_ptr<TempDir> temp_dir_on_other_fs(const std::string& here, std::string& why);

// Unix socket file at `path` (bound, then closed); false when it cannot be made.
bool make_socket_file(const std::string& path);

}  // namespace tovimar::testing
