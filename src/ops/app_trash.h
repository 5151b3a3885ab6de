#pragma once
// The program's own trash: every trashed item gets a folder "{pid}-{millis}" (or
// "{pid}-{millis}-{n}" when that name is taken) in Data/trash, holding the item under its own
// name beside "original_path.txt", which holds the path it came from as one line in the form of
// path_to_record_text (the path itself for ordinary names). An item moved in from another file
// system is copied under a temp name in its folder and renamed when whole.

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tovimar {

inline constexpr std::string_view kAppTrashRecordName = "original_path.txt";

// Moves `path` (a link itself, never its target) into a new item folder of the trash and returns
// its new path. The record is written before the move; on any failure the item folder is removed
// again and the item stays where it was. Error texts: "path does not exist", "cannot move the app
// trash into itself", "target already exists: {}", else the system's message.
Result<std::string> move_to_app_trash(const std::string& path);

// Moves an item out of the trash to `to`, which must be free (its parents are created). After
// success the item folder is removed when it is a direct child of the trash folder.
Status move_no_overwrite(const std::string& from, const std::string& to);

// The exact path an item folder's record names; a path that is not absolute or holds ".." fails
// with "trash record has no valid original path: {record}".
Result<std::string> read_app_trash_record(const std::string& item_folder);

// Removes the item folders of processes that no longer run which hold no whole item (a copy cut
// short by a kill, or only the record), and gives their paths.
std::vector<std::string> remove_incomplete_trash_items();

// The name an item gets in its trash folder: the path's final name, or "item" without one.
std::string app_trash_item_name(std::string_view path);

}  // namespace tovimar
