#pragma once
// One folder of an archive as rows, and the location text of an archive folder.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tovimar {

struct ArchiveListingRow {
    std::string name;
    std::string inner_path;
    uint64_t size = 0;
    bool is_dir = false;
    bool operator==(const ArchiveListingRow&) const = default;
};

// Lists one folder of an archive (archive file path, inner path): folders first, then by name
// compared as bytes; or an error text.
using ListArchiveDir = std::function<Result<std::vector<ArchiveListingRow>>(
    const std::string& archive, const std::string& inner)>;

// "archive://{archive}!/{inner}", or "archive://{archive}!" for an empty inner path.
std::string archive_url(std::string_view archive, std::string_view inner);

}  // namespace tovimar
