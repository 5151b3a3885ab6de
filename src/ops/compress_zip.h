#pragma once
// Items packed into a new ZIP file, each at the archive's root under its own name.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tovimar {

// How far a Compress job has come, written by its thread and read by the UI.
struct CompressProgress {
    std::atomic<uint64_t> total_bytes{0};  // of all the files, once the items are walked
    std::atomic<uint64_t> done_bytes{0};   // of them, in the archive
    std::atomic<uint64_t> entries{0};      // in the archive
};

// Writes the items (folders with their whole tree, links stored as links, never followed) into a
// ZIP at `target` with deflate level 6, each entry compressed on its own so several deflate at
// once; an entry that does not get smaller is stored. ZIP64 where needed. The archive is written
// under a temporary name beside the target and moved in without replacing ("target already
// exists: {}"); any failure, a FIFO, socket or device among the items included ("unsupported
// entry type: {name}"), and a set `cancel` ("cancelled") leave nothing under either name. Names
// that are not UTF-8 are stored as their bytes, unflagged.
Status compress_to_zip(const std::vector<std::string>& items, const std::string& target,
                       const std::atomic<bool>* cancel = nullptr,
                       CompressProgress* progress = nullptr);

}  // namespace tovimar
