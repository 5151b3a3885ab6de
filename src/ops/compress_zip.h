#pragma once
// Items packed into a new ZIP file, each at the archive's root under its own name.

#include <string>
#include <vector>

#include "platform/result.h"

namespace tovimar {

// Writes the items (folders with their whole tree, links stored as links, never followed) into a
// ZIP at `target` with deflate level 6, ZIP64 where needed. The archive is written under a
// temporary name beside the target and moved in without replacing ("target already exists: {}");
// any failure, a FIFO, socket or device among the items included ("unsupported entry type: {name}"),
// leaves nothing under either name. Names that are not UTF-8 are stored as their bytes, unflagged.
Status compress_to_zip(const std::vector<std::string>& items, const std::string& target);

}  // namespace tovimar
