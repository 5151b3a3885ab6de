#pragma once
// Walks one file system from a folder: links are not followed, other mounts not entered and
// unreadable folders skipped.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

struct WalkedEntry {
    uint32_t index = 0;       // numbers handed out in visiting order
    uint32_t parent = 0;      // index of the folder holding it
    std::string_view folder;  // that folder's path below the root ("" for the root itself)
    std::string_view name;
    uint64_t size = 0;  // st_size of regular files, else 0
    uint64_t inode = 0;
    bool is_dir = false;
};

// Visits every entry below `root`, numbering them from `first_index`; the root's own number is
// `root_index`. Without `stat_files` files keep size 0 and their listed inode (no stat each).
// Fails only when the root cannot be opened or the walk was cancelled ("cancelled"); stops
// handing out numbers at 2^32 - 1.
Status walk_file_system(const std::string& root, uint32_t root_index, uint32_t first_index,
                        const std::atomic<bool>& cancel,
                        const std::function<void(const WalkedEntry&)>& visit,
                        bool stat_files = true);

}  // namespace tovimar
