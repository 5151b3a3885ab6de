/*
 * Turns a flat list of NTFS file records into the nested, sized tree of the disk view, and holds
 * the path rules and the per-extension totals. Records refer to their parent by slot, so the build
 * first inverts these links into a child index, then sums sizes bottom-up, and last creates the
 * nodes from both. The extension totals are gathered from the records themselves. Sums of bytes
 * and counts saturate instead of wrapping.
 */
#include "preview/disk_tree.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "data/orderings.h"

namespace tovimar {
namespace {

constexpr uint32_t kRootRecord = 5;
constexpr size_t kMaxExtensionLength = 16;
constexpr std::string_view kNoExtension = "(no extension)";

const auto node_size = [](const DiskScanNode& n) { return n.size; };
const auto node_name = [](const DiskScanNode& n) -> std::string_view { return n.name; };

// "." and up to 16 characters.
constexpr size_t kExtensionKeyCapacity = kMaxExtensionLength + 1;

// The extension key of `name`, written into `buffer` unless it is "(no extension)".
std::string_view extension_key_into(std::string_view name, char (&buffer)[kExtensionKeyCapacity]) {
    // The last dot decides, and a leading dot does not count: "a.tar.GZ" gives ".gz", ".bashrc"
    // gives "(no extension)".
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return kNoExtension;
    const std::string_view ext = name.substr(dot + 1);
    if (ext.empty() || ext.size() > kMaxExtensionLength) return kNoExtension;
    buffer[0] = '.';
    size_t n = 1;
    // One byte outside ASCII letters, digits, "-" and "_" rejects the whole extension, so "a.b c"
    // has none.
    for (const char c : ext) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return kNoExtension;
        buffer[n++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // The view points into the caller's buffer and is valid only as long as that buffer is.
    return {buffer, n};
}

// The name is only a label; the FilesSummary step makes the node's path end in "__files__"
// instead.
DiskScanNode file_summary_node(const CollapsedFiles& rest) {
    return DiskScanNode{rest.name, {}, rest.bytes, false, DiskScanStep::FilesSummary};
}

// Every slot's children, in slot order, as one flat list with offsets.
struct ChildIndex {
    std::vector<uint32_t> offsets;  // slot i: children [offsets[i], offsets[i + 1])
    std::vector<uint32_t> children;
};

bool named_in_use(const MftRecord& r) { return r.in_use && !r.name.empty(); }

// A counting sort by parent: count the children, turn the counts into offsets, then place each
// child. Slots with 0, 2 and 1 children give offsets 0, 0, 2, 3. Siblings keep their slot order.
ChildIndex index_children(const std::vector<MftRecord>& records) {
    const size_t n = records.size();
    std::vector<uint32_t> parent_of(n, kRootRecord);
    std::vector<uint32_t> counts(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        if (i == kRootRecord || !named_in_use(records[i])) continue;
        uint32_t p = records[i].parent;
        // A record whose parent is out of range, itself or no longer in use is hung below the
        // root, so its size still counts.
        if (p >= n || p == i || !records[p].in_use) p = kRootRecord;
        parent_of[i] = p;
        ++counts[p];
    }
    ChildIndex index;
    index.offsets.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) index.offsets[i + 1] = index.offsets[i] + counts[i];
    index.children.resize(index.offsets[n]);
    // The next free place of each parent, starting at its offset. The loop below must skip the
    // same records as the counting loop, or places would stay unfilled or run into the next
    // parent's.
    std::vector<uint32_t> fill(index.offsets.begin(), index.offsets.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        if (i == kRootRecord || !named_in_use(records[i])) continue;
        index.children[fill[parent_of[i]]++] = static_cast<uint32_t>(i);
    }
    return index;
}

// Sizes by a depth-first walk from the root; a slot already open or done is not entered again,
// so parent cycles end.
std::vector<uint64_t> record_sizes(const std::vector<MftRecord>& records, const ChildIndex& index) {
    enum : uint8_t { unvisited, open, done };
    std::vector<uint64_t> sizes(records.size(), 0);
    std::vector<uint8_t> state(records.size(), unvisited);
    std::vector<std::pair<uint32_t, bool>> stack{{kRootRecord, false}};
    while (!stack.empty()) {
        const auto [slot, second] = stack.back();
        stack.pop_back();
        // A list too short to hold the root record yields sizes of 0.
        if (slot >= records.size()) continue;
        const auto first = index.children.begin() + index.offsets[slot];
        const auto last = index.children.begin() + index.offsets[slot + 1];
        if (second) {
            // Second visit: the children were pushed above this entry and are finished by now, so
            // their sizes can be summed.
            uint64_t total = 0;
            for (auto it = first; it != last; ++it) total = saturating_add(total, sizes[*it]);
            sizes[slot] = total;
            state[slot] = done;
            continue;
        }
        if (state[slot] != unvisited) continue;
        if (!records[slot].is_dir) {
            sizes[slot] = records[slot].size;
            state[slot] = done;
            continue;
        }
        state[slot] = open;
        // Pushed again before its children, so it comes off the stack after them. The explicit
        // stack keeps deep folder chains off the call stack.
        stack.emplace_back(slot, true);
        for (auto it = first; it != last; ++it) {
            if (state[*it] == unvisited) stack.emplace_back(*it, false);
        }
    }
    return sizes;
}

// Holds references, so the records, index and sizes must outlive it. `on_path` needs one flag per
// record.
struct RecordTreeBuilder {
    const std::vector<MftRecord>& records;
    const ChildIndex& index;
    const std::vector<uint64_t>& sizes;
    std::vector<bool> on_path;

    DiskScanNode folder(uint32_t slot, std::string name, int depth) {
        DiskScanNode node{std::move(name), {}, 0, true};
        // A folder already open on this path, or one too deep, becomes a node without children. It
        // still shows its full size, because that was summed beforehand.
        if (slot >= records.size() || on_path[slot] || depth > kDiskTreeMaxDepth) {
            if (slot < records.size()) node.size = sizes[slot];
            return node;
        }
        on_path[slot] = true;
        std::vector<DiskScanNode> children;
        std::vector<DiskScanNode> files;
        for (uint32_t i = index.offsets[slot]; i < index.offsets[slot + 1]; ++i) {
            const uint32_t child = index.children[i];
            const MftRecord& r = records[child];
            if (r.is_dir) {
                children.push_back(folder(child, r.name, depth + 1));
            } else {
                files.push_back({r.name, {}, sizes[child], false});
            }
        }
        // Cleared on the way out, so the flags mark only the folders between the root and the
        // current one.
        on_path[slot] = false;
        const auto rest = keep_largest_files(files, DiskFileTies::ByName, node_size, node_name);
        std::move(files.begin(), files.end(), std::back_inserter(children));
        if (rest) children.push_back(file_summary_node(*rest));
        // Sorted after folders, files and the summary are together, so they share one order.
        sort_disk_children(children, node_size, node_name);
        // The summary node carries the bytes of the files it replaces, so folding them does not
        // shrink the folder. The sum must be taken before the children are moved away.
        for (const auto& c : children) node.size = saturating_add(node.size, c.size);
        node.children = std::move(children);
        return node;
    }
};

void sort_extension_rows(std::vector<ExtensionTotal>& rows) {
    sort_extension_totals(
        rows, [](const ExtensionTotal& t) { return t.bytes; },
        [](const ExtensionTotal& t) -> std::string_view { return t.extension; });
}

std::vector<ExtensionTotal> unsorted_rows(const ExtensionTotals& totals) {
    std::vector<ExtensionTotal> rows;
    rows.reserve(totals.size());
    totals.for_each([&](std::string_view key, uint64_t bytes, uint32_t files) {
        rows.push_back({std::string(key), bytes, files});
    });
    return rows;
}

// The node passed in counts too: a folder holding two files and an empty folder gives 2 folders
// and 2 files.
void count_node(const DiskScanNode& node, ExtensionTotals& totals, ScanCounts& counts) {
    if (node.is_dir) {
        counts.folders = saturating_add(counts.folders, 1);
        for (const auto& child : node.children) count_node(child, totals, counts);
        return;
    }
    counts.files = saturating_add(counts.files, 1);
    add_extension_total(totals, node.name, node.size);
}

}  // namespace

// Compares against the maximum minus `b`, which cannot wrap, whereas testing `a + b` afterwards
// would need the wrapped value.
uint64_t saturating_add(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                        : a + b;
}

// An empty name leaves a folder path ending in a slash: "/mnt/data" and "" give "/mnt/data/",
// while "/" stays "/".
std::string join_scan_path(std::string_view folder, std::string_view name) {
    const bool slash = folder.empty() || folder.back() != '/';
    std::string path;
    path.reserve(folder.size() + slash + name.size());
    path += folder;
    if (slash) path += '/';
    path += name;
    return path;
}

void append_scan_step(std::string& path, const DiskScanNode& child) {
    switch (child.step) {
        case DiskScanStep::FilesSummary:
            if (path.empty() || path.back() != '/') path += '/';
            path += "__files__";
            return;
        case DiskScanStep::RestSummary:
            // No slash is added here, unlike in the other steps: "/mnt/data" becomes
            // "/mnt/data__others__".
            path += "__others__";
            return;
        case DiskScanStep::Name:
            if (path.empty() || path.back() != '/') path += '/';
            path += child.name;
            return;
    }
}

std::string scan_child_path(std::string_view folder, const DiskScanNode& child) {
    std::string path(folder);
    append_scan_step(path, child);
    return path;
}

std::string extension_key(std::string_view name) {
    char buffer[kExtensionKeyCapacity];
    return std::string(extension_key_into(name, buffer));
}

// The key is built on the stack, so no string is allocated per file; `add` copies the bytes into
// its slot.
void add_extension_total(ExtensionTotals& totals, std::string_view name, uint64_t size) {
    char buffer[kExtensionKeyCapacity];
    totals.add(extension_key_into(name, buffer), size);
}

// A hash table with linear probing, where a slot of size 0 is free. Keys longer than `kMaxKey` are
// cut, so those equal up to that length share a total.
void ExtensionTotals::add(std::string_view key, uint64_t bytes) {
    key = key.substr(0, kMaxKey);
    if (key.empty()) return;
    // Kept at most half full, so the probe below always meets the key or a free slot. With 64
    // slots and 32 keys in use, the next call doubles the table.
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    for (size_t i = std::hash<std::string_view>{}(key)&mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.size == 0) {
            slot.size = static_cast<uint8_t>(key.size());
            key.copy(slot.key, key.size());
            ++used_;
        } else if (std::string_view(slot.key, slot.size) != key) {
            continue;
        }
        slot.bytes = saturating_add(slot.bytes, bytes);
        if (slot.files != std::numeric_limits<uint32_t>::max()) ++slot.files;
        return;
    }
}

// The size starts at 64 and doubles, staying a power of two as the mask requires. Every key is
// placed anew because its slot depends on the mask; the keys are distinct, so only free slots are
// looked for.
void ExtensionTotals::grow() {
    std::vector<Slot> old =
        std::exchange(slots_, std::vector<Slot>(std::max<size_t>(64, slots_.size() * 2)));
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.size == 0) continue;
        size_t i = std::hash<std::string_view>{}(std::string_view(slot.key, slot.size)) & mask;
        while (slots_[i].size != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

std::vector<ExtensionTotal> collect_extension_totals(const ExtensionTotals& totals) {
    std::vector<ExtensionTotal> rows = unsorted_rows(totals);
    sort_extension_rows(rows);
    return rows;
}

std::vector<ExtensionTotal> collect_extension_totals(ExtensionTotals&& totals) {
    std::vector<ExtensionTotal> rows = unsorted_rows(totals);
    // The rows own copies of the keys, so the table's memory can be given back before sorting.
    totals = ExtensionTotals();
    sort_extension_rows(rows);
    return rows;
}

ScanCounts count_scan_tree(const DiskScanNode& tree, ExtensionTotals& totals) {
    ScanCounts counts;
    count_node(tree, totals, counts);
    return counts;
}

DiskScanResult build_disk_tree_from_records(const std::vector<MftRecord>& records,
                                            const std::string& mount_point) {
    DiskScanResult result;
    ExtensionTotals totals;
    for (size_t i = 0; i < records.size(); ++i) {
        const MftRecord& r = records[i];
        // The root counts even without a name; other records need one, as in `index_children`.
        if (!(i == kRootRecord ? r.in_use : named_in_use(r))) continue;
        if (r.is_dir || i == kRootRecord) {
            result.folders = saturating_add(result.folders, 1);
        } else {
            result.files = saturating_add(result.files, 1);
            add_extension_total(totals, r.name, r.size);
        }
    }
    // Totals come from the records because the tree may fold files into a summary, which loses
    // their names.
    result.extensions = collect_extension_totals(std::move(totals));
    const ChildIndex index = index_children(records);
    const std::vector<uint64_t> sizes = record_sizes(records, index);
    RecordTreeBuilder builder{records, index, sizes, std::vector<bool>(records.size(), false)};
    // The root node is named by the mount point as given, while the tree's path gets a trailing
    // slash.
    result.tree = {builder.folder(kRootRecord, mount_point, 0), join_scan_path(mount_point, "")};
    return result;
}

}  // namespace tovimar
