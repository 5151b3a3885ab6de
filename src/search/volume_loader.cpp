/*
 * Builds the packed index of one volume from records gathered in one of two ways. An NTFS target
 * is tried through its file table first; when that gives no volume and the cancel flag is clear,
 * the mount point is walked instead. Both ways end in an IndexedVolume, whose second argument
 * tells which of them filled it. The cancel flag is passed to both readers and tested again
 * between them.
 */
#include "search/volume_loader.h"

#include <malloc.h>

#include "data/app_log.h"
#include "platform/volume_walk.h"
#include "search/ntfs_table_check.h"

namespace tovimar {

Result<std::vector<MftRecord>> walk_volume_records(const std::string& mount_point,
                                                   const std::atomic<bool>& cancel) {
    // Slots 0 to kRootRecord exist before the walk, so the first entry lands in slot kRootRecord +
    // 1, the number the walk is told to count from. With the root at 5 that is slot 6.
    std::vector<MftRecord> records(kRootRecord + 1);
    records[kRootRecord].in_use = true;
    records[kRootRecord].is_dir = true;
    records[kRootRecord].parent = kRootRecord;
    Status walked = walk_file_system(mount_point, kRootRecord, kRootRecord + 1, cancel,
                                     [&](const WalkedEntry& e) {
                                         // A record's number is nothing but its position, so each
                                         // callback has to append exactly one record. Skipping an
                                         // entry here would shift the later slots away from the
                                         // numbers their children name as parent.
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

namespace {

// The volume from its file table; none, with the reason logged, when the table cannot be read
// or is damaged.
std::optional<IndexedVolume> load_file_table(const VolumeToIndex& target,
                                             const std::atomic<bool>& cancel) {
    Result<NtfsFileTable> table = read_ntfs_file_table({target.source, target.mount_point}, cancel);
    std::optional<std::string> why =
        table ? check_ntfs_table(table.value()) : table.error().message;
    if (why) {
        log_line("app", "index of " + target.mount_point + ": file table not used (" + *why +
                            "); walking the mount instead");
        return std::nullopt;
    }
    std::vector<MftRecord>& records = table.value().records;
    std::vector<MftRecord>& links = table.value().links;
    // Taken before the links are appended, so it marks where the further names start. With 100
    // records and 3 links, the links take slots 100 to 102 and table_slots stays 100.
    const size_t table_slots = records.size();
    records.insert(records.end(), std::make_move_iterator(links.begin()),
                   std::make_move_iterator(links.end()));
    // Swapping with an empty vector releases the moved-from storage at once; clear() would keep
    // the capacity while the volume is being packed.
    std::vector<MftRecord>().swap(links);
    return IndexedVolume(target.mount_point, true, std::move(records), table_slots);
}

}  // namespace

std::optional<IndexedVolume> load_volume_index(const VolumeToIndex& target,
                                               const std::atomic<bool>& cancel) {
    std::optional<IndexedVolume> volume;
    if (target.ntfs) volume = load_file_table(target, cancel);
    if (!volume && !cancel.load(std::memory_order_relaxed)) {
        Result<std::vector<MftRecord>> records = walk_volume_records(target.mount_point, cancel);
        if (records) {
            volume.emplace(target.mount_point, false, std::move(records).value());
        } else if (!cancel.load(std::memory_order_relaxed)) {
            // The flag is clear at this point, so a walk cut short by a cancel is not reported as
            // a failure.
            log_line("app", "index of " + target.mount_point + ": left out, the walk failed (" +
                                records.error().message + ")");
        }
    }
    ::malloc_trim(0);  // give the reader's transient buffers back
    return volume;
}

}  // namespace tovimar
