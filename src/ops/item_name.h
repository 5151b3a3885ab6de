#pragma once
// Names that a file operation may give an item.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

// False for "", ".", ".." and names holding "/" or NUL.
bool is_valid_item_name(std::string_view name);

// Fails with the invalid-name text when `path` holds NUL (the system would see a shorter path).
Status check_path_bytes(std::string_view path);

// Fails with the invalid-name text unless `path` is free of NUL and ends in a valid name.
Status check_target_path(std::string_view path);

}  // namespace tovimar
