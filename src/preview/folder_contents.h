#pragma once
// What the preview's Contents card tells about a folder, from one enumeration of it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovimar {

inline constexpr size_t kContentsNamesKept = 7;

struct FolderContents {
    uint64_t folders = 0;
    uint64_t files = 0;
    std::optional<std::string> largest_name;  // the first of equal sizes
    uint64_t largest_size = 0;
    std::optional<std::string> newest_name;  // by last write; the first of equal times
    std::vector<std::string> first_names;    // the first 7 in enumeration order
};

// Links count as files; an unreadable folder gives zero counts.
FolderContents read_folder_contents(const std::string& folder);

}  // namespace tovimar
