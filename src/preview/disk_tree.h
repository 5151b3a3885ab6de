#pragma once
// Size trees of a drive for the disk-usage view: built from an NTFS file table or from the
// listings of a folder walk, with file and folder counts and totals by extension. A folder keeps
// its 60 largest files and one summary node "<folder>/__files__" for the rest.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "preview/disk_scan_node.h"
#include "preview/ntfs_reader.h"

namespace tovimar {

struct ExtensionTotal {
    std::string extension;  // "." and the lower-case extension, or "(no extension)"
    uint64_t bytes = 0;     // saturating
    uint32_t files = 0;     // saturating
    bool operator==(const ExtensionTotal&) const = default;
};

// Totals by extension key (at most 17 bytes) in one flat table: a drive of many distinct
// extensions costs no allocation per key.
class ExtensionTotals {
public:
    static constexpr size_t kMaxKey = 17;

    void add(std::string_view key, uint64_t bytes);

    // `visit(key, bytes, files)` for every key, in no particular order.
    template <typename Visit>
    void for_each(Visit&& visit) const {
        for (const Slot& slot : slots_) {
            if (slot.size > 0) visit(std::string_view(slot.key, slot.size), slot.bytes, slot.files);
        }
    }
    size_t size() const { return used_; }

private:
    struct Slot {
        uint64_t bytes = 0;
        uint32_t files = 0;
        uint8_t size = 0;  // 0: free
        char key[kMaxKey];
    };
    void grow();

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

struct DiskScanResult {
    DiskScanTree tree;
    std::vector<ExtensionTotal> extensions;  // largest first, equal totals by text
    uint64_t files = 0;
    uint64_t folders = 0;
    uint64_t elapsed_ms = 0;
};

inline constexpr int kDiskTreeMaxDepth = 256;

// a + b, or the largest value when that overflows.
uint64_t saturating_add(uint64_t a, uint64_t b);

// "a/b/" + "c" → "a/b/c"; "a/b" + "c" → "a/b/c".
std::string join_scan_path(std::string_view folder, std::string_view name);

// The extension key of a file name ("archive.tar.gz" → ".gz"; "(no extension)" for no dot, a
// leading dot only, an extension over 16 characters or one with other than A–Z, a–z, 0–9, "-",
// "_").
std::string extension_key(std::string_view name);
void add_extension_total(ExtensionTotals& totals, std::string_view name, uint64_t size);
std::vector<ExtensionTotal> collect_extension_totals(const ExtensionTotals& totals);
// The same, the table freed before the rows are sorted, so the two are never held with the sort's
// own buffer.
std::vector<ExtensionTotal> collect_extension_totals(ExtensionTotals&& totals);

// Every folder (the root too) and every file (a summary node as one file of "(no extension)").
struct ScanCounts {
    uint64_t files = 0;
    uint64_t folders = 0;
};
ScanCounts count_scan_tree(const DiskScanNode& tree, ExtensionTotals& totals);

// The tree of a file table whose record 5 is the root folder, named `mount_point` with the path
// `mount_point` + "/". Records with a bad parent go under the root; parent cycles and depths past
// 256 end a branch.
DiskScanResult build_disk_tree_from_records(const std::vector<MftRecord>& records,
                                            const std::string& mount_point);

}  // namespace tovimar
