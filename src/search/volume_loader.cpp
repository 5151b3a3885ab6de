#include "search/volume_loader.h"

#include <malloc.h>

#include "platform/volume_walk.h"

namespace tovimar {

Result<std::vector<MftRecord>> walk_volume_records(const std::string& mount_point,
                                                   const std::atomic<bool>& cancel) {
    std::vector<MftRecord> records(kRootRecord + 1);
    records[kRootRecord].in_use = true;
    records[kRootRecord].is_dir = true;
    records[kRootRecord].parent = kRootRecord;
    Status walked = walk_file_system(mount_point, kRootRecord, kRootRecord + 1, cancel,
                                     [&](const WalkedEntry& e) {
                                         MftRecord& r = records.emplace_back();
                                         r.name = e.name;
                                         r.parent = e.parent;
                                         r.size = e.size;
                                         r.is_dir = e.is_dir;
                                         r.in_use = true;
                                     });
    if (!walked) return walked.error();
    return records;
}

std::optional<IndexedVolume> load_volume_index(const VolumeToIndex& target,
                                               const std::atomic<bool>& cancel) {
    bool from_file_table = false;
    Result<std::vector<MftRecord>> records = Error{};
    if (target.ntfs) {
        records = read_ntfs_file_table({target.source, target.mount_point}, cancel);
        from_file_table = records.ok();
    }
    if (!records && !cancel.load(std::memory_order_relaxed)) {
        records = walk_volume_records(target.mount_point, cancel);
    }
    if (!records) return std::nullopt;
    IndexedVolume volume(target.mount_point, from_file_table, std::move(records).value());
    ::malloc_trim(0);  // give the reader's transient buffers back
    return volume;
}

}  // namespace tovimar
