#pragma once
// The desktop's trash (freedesktop Trash 1.0): what `gio trash`, `trash-put` and file managers
// threw away, listed, restored, purged and emptied so that they keep seeing a valid trash. The
// program's own undoable trash is elsewhere; nothing here adds items.

#include <string>
#include <vector>

#include "platform/mounts.h"
#include "platform/result.h"

namespace tovimar {

// A trash folder of our uid: "$XDG_DATA_HOME/Trash", "$topdir/.Trash/$uid" or
// "$topdir/.Trash-$uid", each holding "files/", "info/" and maybe "directorysizes".
struct XdgTrashFolder {
    std::string path;
    std::string topdir;  // the mount point a relative "Path=" is resolved against
    bool home = false;
};

// The home trash when it exists, then for each local drive (network mounts left out) its
// "$topdir/.Trash/$uid" (only below a real, sticky ".Trash") and "$topdir/.Trash-$uid"; only
// real folders (no links) that we own. Each folder once.
std::vector<XdgTrashFolder> xdg_trash_folders(const MountSources& sources = {});

// One thrown-away item, as texts of raw path bytes.
struct SystemRecycleItem {
    std::string bin_path;  // "<trash>/files/NAME": the item's key for the verbs
    std::string name;      // the last component of where it was
    std::string original;  // the folder it was in
    std::string deleted;   // "YYYY-MM-DD hh:mm" of its DeletionDate (local time)
    std::string size;      // decimal bytes; a folder's from "directorysizes" or a capped walk
    bool is_folder = false;
    bool operator==(const SystemRecycleItem&) const = default;
};

// Every item of `folders`, newest first. Info files that do not parse, and info files and items
// without their other half, are left out. In a drive's trash a "Path=" with a ".." component or
// an absolute one outside that drive is refused too, so a removable disk cannot aim a restore
// elsewhere.
std::vector<SystemRecycleItem> list_xdg_trash(const std::vector<XdgTrashFolder>& folders);

// The error code of a verb whose bin path names no item of our trash folders.
inline constexpr int kNotInTrash = -2;
// The error code of a restore from a drive's trash whose place, links followed, lies off that
// drive; the message is the place.
inline constexpr int kRestoreLeavesDrive = -3;

// Moves the item back where it was (missing parents made, never replacing: a taken place fails
// with EEXIST and that path as the message; across file systems the item stays until the copy is
// whole), then removes its info file and its "directorysizes" line.
Status xdg_trash_undelete(const std::string& bin_path, const std::vector<XdgTrashFolder>& folders);

// Removes the item for good (links inside removed, never followed), then its info file and its
// "directorysizes" line.
Status xdg_trash_delete(const std::string& bin_path, const std::vector<XdgTrashFolder>& folders);

// Removes everything in "files/" and "info/" and the "directorysizes" of every folder; goes on
// past failures and returns the first.
Status empty_xdg_trash(const std::vector<XdgTrashFolder>& folders);

}  // namespace tovimar
