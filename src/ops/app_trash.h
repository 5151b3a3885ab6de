#pragma once
// The program's own trash: every trashed item gets a folder "{pid}-{millis}" (or
// "{pid}-{millis}-{n}" when that name is taken) in Data/trash, holding the item under its own
// name beside "original_path.txt" with the exact bytes of the path it came from.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

// Moves `path` (a link itself, never its target) into a new item folder of the trash and returns
// its new path. The record is written before the move; on any failure the item folder is removed
// again and the item stays where it was. Error texts: "path does not exist", "cannot move the app
// trash into itself", "target already exists: {}", else the system's message.
Result<std::string> move_to_app_trash(const std::string& path);

// Moves an item out of the trash to `to`, which must be free (its parents are created). After
// success the item folder is removed when it is a direct child of the trash folder.
Status move_no_overwrite(const std::string& from, const std::string& to);

// The name an item gets in its trash folder: the path's final name, or "item" without one.
std::string app_trash_item_name(std::string_view path);

}  // namespace tovimar
