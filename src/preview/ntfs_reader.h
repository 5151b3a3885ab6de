#pragma once
// Reads the whole file table of an NTFS volume straight from its storage: one record per
// file-record number with its name, parent folder, bytes on disk and in-use and folder flags.
// Every field read from disk is bounds-checked; a damaged record only keeps its slot empty.

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/result.h"

namespace tovimar {

// One file-table record; slot i of a table describes record i. Unused, damaged and extension
// records keep the default slot.
struct MftRecord {
    std::string name;            // the chosen long name; empty when the record has none
    uint64_t size = 0;           // bytes on disk of the counted data streams (saturating)
    uint32_t parent = 0;         // record number of the parent folder of the chosen name
    bool in_use = false;         // a base record marked in use
    bool is_dir = false;         // the record's folder flag
    uint8_t name_namespace = 0;  // namespace of the chosen name, used while reading only
};

struct FileRecordLayout {
    uint32_t record_size = 0;
    uint32_t stride = 0;  // bytes per update-sequence sector
};

struct DataRun {
    uint64_t start_cluster = 0;
    uint64_t length = 0;  // clusters
};

// Record size (512…4096, else 1024) and the first fixup stride of 512, 4096, 1024, 2048 that
// the first record passes; nothing when none does.
std::optional<FileRecordLayout> detect_file_record_layout(std::span<const uint8_t> bytes);

// Checks and replaces the last two bytes of every sector with the update-sequence array.
bool apply_record_fixups(std::span<uint8_t> record, uint32_t stride);

// The cluster runs of a run list; sparse runs are left out.
std::vector<DataRun> parse_data_runs(std::span<const uint8_t> bytes);

// The working state of one read: turns consecutive record bytes into slots.
class FileTableParser {
public:
    // At most `max_slots` records are parsed (never more than 2^32).
    FileTableParser(FileRecordLayout layout, uint64_t cluster_size, uint64_t max_slots);

    // Parses every whole record of `chunk` (fixups applied in place) with the next record
    // numbers; a record cut by the chunk's end is carried into the next chunk.
    void parse_record_chunk(std::span<uint8_t> chunk);

    // Parses one record into slot `number` (fixups applied in place).
    void parse_file_record(std::span<uint8_t> record, uint32_t number);

    // The slot cap has been reached: further chunks are ignored.
    bool finished() const { return counter_ >= max_slots_; }

    std::vector<MftRecord> take_records();

private:
    struct Name {
        std::string text;
        uint64_t parent_ref = 0;
        uint8_t name_namespace = 0;
    };
    struct Pending {
        uint64_t size = 0;
        std::vector<Name> names;
    };
    void offer_name(MftRecord& slot, Name&& name);

    FileRecordLayout layout_;
    uint64_t cluster_size_;
    uint64_t max_slots_;
    uint64_t counter_ = 0;
    std::vector<uint8_t> carry_;
    std::vector<MftRecord> records_;  // grown in steps; slots past slot_count_ are spare
    size_t slot_count_ = 0;
    std::unordered_map<uint32_t, Pending> pending_extensions_;
    std::vector<Name> names_;  // reused per record
};

// The table, or "file table has no root directory" when slot 5 is missing or free.
Result<std::vector<MftRecord>> require_root_record(std::vector<MftRecord> records);

// Where a volume's bytes are: its block device or image file, and the mount point when mounted
// (empty for an image read directly).
struct NtfsVolume {
    std::string source;
    std::string mount_point;
};

// Reads the file table from the source; when that fails and the mount shows "$MFT", reads that
// file instead; otherwise the first failure stands ("cannot open volume {}", "not NTFS", …).
// Setting `cancel` makes the read end with "cancelled".
Result<std::vector<MftRecord>> read_ntfs_file_table(const NtfsVolume& volume,
                                                    const std::atomic<bool>& cancel);

}  // namespace tovimar
