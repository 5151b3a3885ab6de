#pragma once
// Copying files and trees. Symlinks are recreated as symlinks, FIFOs with mkfifo; sockets and
// devices fail their item and are never opened for data.

#include <string>

#include "platform/result.h"

namespace tovimar {

// Copies one non-folder entry (file, symlink, FIFO) to `target`, replacing an existing file there
// through a temp name and rename, so a failed copy never leaves a cut-short target.
Status copy_entry_replacing(const std::string& source, const std::string& target);

// Copies the tree below `source` into `target` (created with its parents first). Links are not
// followed; the first error ends the copy and is returned; what was copied before it stays.
Status copy_dir_recursive(const std::string& source, const std::string& target);

}  // namespace tovimar
