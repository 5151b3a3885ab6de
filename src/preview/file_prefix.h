#pragma once
// The bounded prefix that the document summaries read, with the failure texts they show.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/result.h"

namespace tovimar {

struct FilePrefix {
    std::string bytes;  // the first min(limit, size) bytes
    uint64_t file_size = 0;
    bool truncated = false;  // the file is longer than the limit
};

// Fails with the shown text: "cannot read: {e}", "empty file" (also for anything that is not a
// regular file) or "cannot open: {e}".
Result<FilePrefix> read_file_prefix(const std::string& path, size_t limit);

}  // namespace tovimar
