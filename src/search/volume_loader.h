#pragma once
// Loads one volume into the index: NTFS from its file table, any other file system (or an NTFS
// volume whose table cannot be read or is damaged, logged with the reason) by walking its
// mount point.

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "preview/ntfs_reader.h"
#include "search/volume_index.h"

namespace tovimar {

struct VolumeToIndex {
    std::string mount_point;
    std::string source;  // block device or image file
    bool ntfs = false;
};

// The walked tree as a record table: slot 5 the mount point, one slot per entry from 6 on.
Result<std::vector<MftRecord>> walk_volume_records(const std::string& mount_point,
                                                   const std::atomic<bool>& cancel);

// The packed volume, or nothing when neither the reader nor the walk succeeded.
std::optional<IndexedVolume> load_volume_index(const VolumeToIndex& target,
                                               const std::atomic<bool>& cancel);

}  // namespace tovimar
