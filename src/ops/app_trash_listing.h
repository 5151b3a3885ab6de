#pragma once
// What the program's own trash holds, one row per item folder, newest first.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovimar {

struct AppTrashItem {
    std::string folder;         // its item folder "{pid}-{millis}[-{n}]" in Data/trash
    std::string item_path;      // the item inside it
    std::string original_path;  // exactly as recorded; empty when the record cannot be read
    std::string record_problem;  // why the record cannot be read
    int64_t deleted_at = 0;     // unix milliseconds from the folder name; 0 when it has none
    std::string name;           // the item's name
    bool is_folder = false;     // a folder, not a link
    std::optional<uint64_t> size;  // none for folders and unreadable items
    bool operator==(const AppTrashItem&) const = default;
};

// The milliseconds of a folder name "{pid}-{millis}[-{n}]": the digits after the first "-" up to
// the next; 0 when missing or not a number.
int64_t app_trash_deleted_at(std::string_view folder_name);

// Reads Data/trash (made when missing). Folders with no item, or only a copy cut short, are
// left out; an unreadable trash lists nothing.
std::vector<AppTrashItem> list_app_trash_entries();

}  // namespace tovimar
