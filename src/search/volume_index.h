#pragma once
// The in-memory name index of one volume and of all indexed volumes. A volume keeps, per record
// number, its parent, size and flags, and one lower-case arena of names separated by 0x00 that
// a query scans with one substring search (or, for a needle whose three-byte sequences are rare,
// looks up the names that hold them); original names are kept only where they differ.
// Changes only append: records and names are never removed, deleted records are marked free.

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "preview/ntfs_reader.h"
#include "search/trigram_postings.h"

namespace tovimar {

// One created, renamed or deleted entry, as the change watcher applies it.
struct UsnChange {
    std::string name;
    uint64_t file_ref = 0;    // record number of the entry (low 48 bits used)
    uint64_t parent_ref = 0;  // record number of its folder
    bool is_dir = false;
    bool deleted = false;
};

// Record numbers above this are ignored by changes, bounding how far a change can grow a volume.
inline constexpr uint64_t kMaxChangedRecord = 0x3FFFFFF;
inline constexpr uint32_t kRootRecord = 5;

// Lower case for matching: ASCII bytes directly, other texts by full Unicode lower-casing.
std::string lower_name(std::string_view name);

class IndexedVolume {
public:
    IndexedVolume() = default;
    // Packs a record table; the table's memory is released. Records from `table_slots` on are
    // further names of file-table records (hard links), with slots of their own.
    IndexedVolume(std::string mount_point, bool from_file_table, std::vector<MftRecord>&& records,
                  std::optional<size_t> table_slots = std::nullopt);

    const std::string& mount_point() const { return mount_point_; }
    // Record numbers are NTFS file-record numbers (true) or slots handed out by a folder walk.
    bool from_file_table() const { return from_file_table_; }

    // The slot of file-table record `number`: further names lie between the table's records and
    // records that the table gains later.
    uint64_t slot_of_record(uint64_t number) const {
        return number < table_slots_ ? number : number + link_slots_;
    }

    size_t record_count() const { return parents_.size(); }
    bool in_use(uint32_t record) const { return flags_[record] & kInUse; }
    bool is_dir(uint32_t record) const { return flags_[record] & kDir; }
    uint32_t parent(uint32_t record) const { return parents_[record]; }
    uint64_t size(uint32_t record) const { return sizes_[record]; }
    std::string_view name(uint32_t record) const;
    // Whether `name` holds anything, told without finding where it ends.
    bool has_name(uint32_t record) const;
    std::string_view lowered_name(uint32_t record) const;
    uint64_t in_use_count() const;

    // In-use records whose lower-case name contains `lowered_needle`, in record order; an empty
    // needle matches every in-use record. Only the first `limit` are returned. A large list is
    // scanned in parts on several cores, each part ending once the parts before it have found
    // `limit` hits.
    std::vector<uint32_t> scan(std::string_view lowered_needle,
                               size_t limit = std::numeric_limits<size_t>::max()) const;

    // The in-use record named exactly `name` in folder `parent`, if any.
    std::optional<uint32_t> find_child(uint32_t parent, std::string_view name);

    // Applies one change; returns the change to the in-use count (-1, 0 or +1).
    int apply(const UsnChange& change);

    // Bytes held by this volume's lists (for diagnostics and the memory benchmark).
    size_t memory_bytes() const;

private:
    static constexpr uint8_t kInUse = 1, kDir = 2, kHasOriginal = 4, kChanged = 8;
    struct Changed {
        uint32_t lower_at = 0;
        std::string original;  // empty when the lower-case name is the name
    };
    uint32_t append_lower(std::string_view lowered);
    uint32_t current_lower_at(uint32_t record) const;
    // The first build record at or after `from` whose slice starts after arena offset `at`.
    uint32_t first_slice_after(uint32_t from, size_t at) const;
    // Hits among the unchanged build records [first, end), in order, at most `limit`; `enough`
    // is asked after each hit whether earlier parts have already found the rest.
    void scan_built(std::string_view needle, uint32_t first, uint32_t end, size_t limit,
                    const std::function<bool()>& enough, std::vector<uint32_t>& out) const;
    std::vector<uint32_t> scan_built_in_parts(std::string_view needle, size_t limit) const;
    const Changed* changed(uint32_t record) const;
    void child_table_insert(uint32_t record);
    void build_child_table();

    std::string mount_point_;
    bool from_file_table_ = false;
    uint64_t table_slots_ = 0;
    uint64_t link_slots_ = 0;
    std::vector<uint32_t> parents_;
    std::vector<uint64_t> sizes_;
    std::vector<uint8_t> flags_;
    std::vector<uint32_t> lower_at_;  // build-time slice of each record (appended for new ones)
    uint32_t built_records_ = 0;      // records whose slices lie in build order
    uint32_t built_end_ = 0;          // end of the build-time part of the arena
    std::string lower_;               // the arena: names separated by 0x00
    std::vector<uint32_t> original_records_;  // sorted records whose name differs from lower
    std::vector<uint32_t> original_at_;
    std::string originals_;
    std::vector<std::pair<uint32_t, uint32_t>> appended_;  // (arena offset, record), by offset
    std::unordered_map<uint32_t, Changed> changed_;        // build records renamed since
    std::vector<uint32_t> child_table_;  // open addressing by (parent, name); built on first use
    TrigramPostings postings_;           // over the build-time names
    size_t child_table_used_ = 0;
};

// Names a path holds at most.
inline constexpr size_t kMaxPathNames = 256;

// The full path of a record: the mount point joined with at most 256 names by "/", the root
// record giving the mount point's root folder; nothing for a free record or a broken chain.
std::optional<std::string> volume_entry_path(const IndexedVolume& volume, uint32_t record);
// Whether `volume_entry_path` gives the record a path, told without building it.
bool entry_has_path(const IndexedVolume& volume, uint32_t record);

// `volume_entry_path` for many records of one volume: the path of the last record's folder is
// kept, so records of one folder asked one after another (as hits in record order mostly are)
// cost a name each rather than a walk to the root.
class EntryPaths {
public:
    explicit EntryPaths(const IndexedVolume& volume) : volume_(volume) {}

    std::optional<std::string> path(uint32_t record);
    const IndexedVolume& volume() const { return volume_; }

private:
    const IndexedVolume& volume_;
    uint32_t folder_ = std::numeric_limits<uint32_t>::max();
    std::optional<std::string> folder_path_;  // as a prefix: the root folder's is "" for "/"
    size_t folder_names_ = 0;                 // names on the folder's path
};

// In-use records of one volume whose lower-case name contains the lowered needle, in order;
// the first `limit` of them.
std::vector<uint32_t> scan_volume(const IndexedVolume& volume, std::string_view lowered_needle,
                                  size_t limit = std::numeric_limits<size_t>::max());

struct IndexState {
    std::vector<IndexedVolume> volumes;  // "/" first, then mount points in byte order
    uint64_t total_in_use = 0;
};

// Applies a change to one volume and keeps the in-use total.
void apply_usn_change(IndexState& state, size_t volume, const UsnChange& change);

// The index shared by the build, the watchers and the queries: readers take `lock` shared, the
// build installs `state` once and each watcher batch writes under it. `building` stays set until
// the first build has ended.
struct SharedIndex {
    mutable std::shared_mutex lock;
    std::optional<IndexState> state;
    std::atomic<bool> building{true};
};

}  // namespace tovimar
