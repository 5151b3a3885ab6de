#pragma once
// Copying an item to a new place.

#include <string>

#include "platform/result.h"

namespace tovimar {

// Copies `from` (a folder with its whole tree, or any other item; links stay links) to `to`,
// creating the parents of `to`. A taken `to` fails with "target already exists: {}"; a failed
// copy leaves nothing at `to`.
Status copy_tree(const std::string& from, const std::string& to);

}  // namespace tovimar
