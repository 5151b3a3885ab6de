#pragma once
// Which filesystem a path lies on, for the choice between moving (a rename on one filesystem)
// and copying (across filesystems) that a drop onto a folder makes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovimar {

// The device id of the filesystem holding `path`; none when it cannot be read. With `follow`
// a link counts where it points (a folder to drop into), else where it lies (an item to move).
std::optional<uint64_t> filesystem_id(const std::string& path, bool follow);

// The one filesystem all these items lie on; none when they span several, one cannot be read,
// or there are none.
std::optional<uint64_t> common_filesystem(const std::vector<std::string>& paths);

}  // namespace tovimar
