#pragma once
// One listed row of a pane, whatever it lists, and the reference to one item of a pane.

#include <cstdint>
#include <string>
#include <string_view>

#include "pane/file_time.h"

namespace tovimar {

struct PaneEntry {
    std::string name;  // shown and sorted: valid UTF-8 (U+FFFD for bytes that are not)
    std::string path;  // the item itself: local paths keep the name's original bytes
    uint64_t size = 0;
    FileTime modified;  // local rows only
    FileTime created;
    uint32_t uid = 0;
    uint16_t mode = 0;    // st_mode of a local row (type and permission bits); 0 when unknown
    bool is_dir = false;  // a symbolic link is never a folder
    bool hidden = false;
    // The name's full Unicode lower case, made once with the row so that sorting and filtering
    // never lower-case per comparison. make_pane_entry fills it.
    std::string name_lower;
    bool operator==(const PaneEntry&) const = default;
};

// A row with `name_lower` filled and `hidden` set for a leading ".".
PaneEntry make_pane_entry(std::string name, std::string path, uint64_t size, bool is_dir);

// An item of a pane: it matches a row when the paths and the folder flags are equal.
struct PaneItemRef {
    std::string path;
    bool is_dir = false;
    bool operator==(const PaneItemRef&) const = default;
};

inline bool item_matches_row(const PaneItemRef& item, const PaneEntry& row) {
    return item.path == row.path && item.is_dir == row.is_dir;
}

}  // namespace tovimar
