#pragma once
// What the Properties dialog shows of one item, read from the file system off the UI thread
// (owner lookups and folder walks can take long).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/mounts.h"

namespace tovimar {

struct MountFacts {
    std::string fs_type;
    std::string device;
    std::optional<std::string> label;
    std::optional<DiskSpace> space;  // none for network drives and failed queries
};

struct ItemProperties {
    std::string path;
    std::string name;
    std::string kind;
    std::string location;  // the parent folder; "" for "/"
    bool exists = false;
    bool is_folder = false;
    uint64_t size = 0;         // a folder: the bytes of the files below it, walked
    bool size_capped = false;  // the walk stopped at its entry limit: at least `size`
    std::string mode;          // "-rw-r--r--"
    std::string attributes;    // "R", "H", "RH" or ""
    std::optional<std::string> owner;
    std::optional<std::string> group;
    // File times as 100 ns ticks since 1601 (format_filetime_local); none when unknown.
    std::optional<uint64_t> modified, accessed, changed, created;
    std::optional<std::string> link_target;
    std::optional<MountFacts> mount;  // set when the item is a drive's mount point
};

inline constexpr uint64_t kPropertiesWalkLimit = 200'000;

// The facts of `path` (made absolute; a final link is not followed). A folder's size counts at most
// `walk_limit` entries below it.
ItemProperties read_item_properties(const std::string& path,
                                    uint64_t walk_limit = kPropertiesWalkLimit);

}  // namespace tovimar
