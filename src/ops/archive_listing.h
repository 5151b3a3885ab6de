#pragma once
// One folder of an archive as rows, and the location text of an archive folder.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

struct ArchiveListingRow {
    std::string name;
    std::string inner_path;
    uint64_t size = 0;
    bool is_dir = false;
    bool operator==(const ArchiveListingRow&) const = default;
};

// "archive://{archive}!/{inner}", or "archive://{archive}!" for an empty inner path.
std::string archive_url(std::string_view archive, std::string_view inner);

}  // namespace tovimar
