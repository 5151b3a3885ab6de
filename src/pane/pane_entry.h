#pragma once
// One listed row of a pane, whatever it lists, and the reference to one item of a pane.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pane/file_time.h"

namespace tovimar {

// What a row that is a symbolic link points at. A link to a folder is listed as a folder
// (`is_dir`) so that it can be entered; walks, copies and deletes still never follow it.
enum class LinkKind : uint8_t { none, to_folder, to_file, broken };

struct PaneEntry {
    std::string name;  // shown and sorted: valid UTF-8 (U+FFFD for bytes that are not)
    // The name's full Unicode lower case, made once with the row so that sorting and filtering
    // never lower-case per comparison. make_pane_entry fills it.
    std::string name_lower;
    uint64_t size = 0;
    FileTime modified;  // local rows only
    FileTime created;
    uint32_t uid = 0;
    uint16_t mode = 0;    // st_mode of a local row (type and permission bits); 0 when unknown
    bool is_dir = false;  // a folder, or a symbolic link to one (then `link` says so)
    bool hidden = false;
    LinkKind link = LinkKind::none;

    // The item itself: local paths keep the name's original bytes.
    std::string path() const;
    void path_into(std::string& out) const;  // the same, into a reused buffer
    bool path_is(std::string_view path) const;
    void set_path(std::string path);
    // The path becomes `folder` followed by the name, so that the rows of one folder share one
    // string instead of holding a path each (a large folder holds millions of rows).
    void set_folder(std::shared_ptr<const std::string> folder);

    bool operator==(const PaneEntry& other) const;

private:
    std::shared_ptr<const std::string> path_base_;  // the whole path, or the shared folder
    bool base_is_folder_ = false;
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
    return item.is_dir == row.is_dir && row.path_is(item.path);
}

}  // namespace tovimar
