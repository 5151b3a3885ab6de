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
    std::string name;            // the chosen name; empty when the record has none
    uint64_t size = 0;           // bytes on disk of the counted data streams (saturating)
    uint32_t parent = 0;         // record number of the parent folder of the chosen name
    bool in_use = false;         // a base record marked in use
    bool is_dir = false;         // the record's folder flag
    uint8_t name_namespace = 0;  // namespace of the chosen name, used while reading only
};

// A table as read: one slot per record, and one more entry per further name of a record (hard
// links; DOS short names are no names here), carrying its record's size and flags.
struct NtfsFileTable {
    std::vector<MftRecord> records;
    std::vector<MftRecord> links;
    uint64_t extension_records = 0;  // in-use records that extend another one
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

    // The table's own map of records in use: reading ends after the last record it marks, and
    // a long stretch of marked records that cannot be read ends it as damaged.
    void use_bitmap(std::vector<uint8_t> bitmap);

    // Parses every whole record of `chunk` (fixups applied in place) with the next record
    // numbers; a record cut by the chunk's end is carried into the next chunk.
    void parse_record_chunk(std::span<uint8_t> chunk);

    // Parses one record into slot `number` (fixups applied in place).
    void parse_file_record(std::span<uint8_t> record, uint32_t number);

    // The slot cap has been reached, or the table is damaged: further chunks are ignored.
    bool finished() const { return counter_ >= max_slots_ || damage_; }

    // Why the table cannot be trusted, once reading has shown it.
    const std::optional<std::string>& damage() const { return damage_; }

    std::vector<MftRecord> take_records() { return take_table().records; }
    NtfsFileTable take_table();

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
    struct Link {
        uint32_t record;
        uint32_t parent;
        std::string name;
    };
    void offer_name(MftRecord& slot, uint32_t number, Name&& name);
    void note_readable(uint32_t number, bool readable);

    FileRecordLayout layout_;
    uint64_t cluster_size_;
    uint64_t max_slots_;
    uint64_t counter_ = 0;
    std::vector<uint8_t> carry_;
    std::vector<MftRecord> records_;  // grown in steps; slots past slot_count_ are spare
    size_t slot_count_ = 0;
    std::unordered_map<uint32_t, Pending> pending_extensions_;
    std::vector<Name> names_;  // reused per record
    std::vector<Link> links_;
    uint64_t extension_records_ = 0;
    std::vector<uint8_t> bitmap_;
    bool has_bitmap_ = false;
    uint64_t unreadable_run_ = 0;  // marked records in a row that could not be read
    std::optional<std::string> damage_;
};

// The table, or "file table has no root directory" when slot 5 is missing or free.
Result<std::vector<MftRecord>> require_root_record(std::vector<MftRecord> records);
Result<NtfsFileTable> require_root_record(NtfsFileTable table);

// Where a volume's bytes are: its block device or image file, and the mount point when mounted
// (empty for an image read directly).
struct NtfsVolume {
    std::string source;
    std::string mount_point;
};

// Reads the file table from the source; when that fails and the mount shows "$MFT", reads that
// file instead; otherwise the first failure stands ("cannot open volume {}", "not NTFS", …).
// Setting `cancel` makes the read end with "cancelled"; a table the reading shows to be damaged
// ends it with "file table damaged: {why}".
Result<NtfsFileTable> read_ntfs_file_table(const NtfsVolume& volume,
                                           const std::atomic<bool>& cancel);

}  // namespace tovimar
