#pragma once
// The total size of everything stored below a folder, summed on the calling thread (the pane's
// "folder-bytes" worker runs it).

#include <atomic>
#include <cstdint>
#include <string>

namespace tovimar {

inline constexpr uint64_t kFolderBytesEntryCap = 500000;

// The sum of the sizes of every file below `root` (saturating at the largest value). Links are
// neither counted nor entered, other file systems not entered, unreadable folders skipped. Past
// `entry_cap` entries, or when `cancel` is seen set (checked every 1,024 entries and before each
// folder), it stops and returns the total reached so far.
uint64_t folder_bytes_walk(const std::string& root, const std::atomic<bool>& cancel,
                           uint64_t entry_cap = kFolderBytesEntryCap);

}  // namespace tovimar
