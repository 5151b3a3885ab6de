#pragma once
// One node of the disk-usage tree: a folder or a file with its size in bytes, in 48 bytes. A node
// holds its name, not its path: its path follows from its folder's (`scan_child_path`), and only
// a tree's root or a node handed on its own holds one (`DiskScanTree`), so a drive of a million
// entries does not keep a million paths. A folder's children lie in one block of exactly their
// number, which the copies of a tree share until one of them changes it: a snapshot of a scan
// costs only the folders not yet complete.

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "preview/scan_name.h"

namespace tovimar {

// How a node's path follows from its folder's: by its name, or, for a summary whose name is a
// label, by a fixed step ("<folder>/__files__", "<folder>__others__").
enum class DiskScanStep : uint8_t { Name, FilesSummary, RestSummary };

struct DiskScanNode;

class ScanChildren {
public:
    ScanChildren() noexcept = default;
    ScanChildren(std::vector<DiskScanNode>&& nodes);  // NOLINT: moved out, `nodes` left empty
    ScanChildren(std::initializer_list<DiskScanNode> nodes);
    explicit ScanChildren(size_t count);  // `count` empty nodes, to be filled in
    ScanChildren(const ScanChildren& other) noexcept : block_(other.block_) {
        if (block_ != nullptr) block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    ScanChildren(ScanChildren&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ScanChildren& operator=(ScanChildren other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~ScanChildren() { release(); }

    size_t size() const { return block_ == nullptr ? 0 : block_->size; }
    bool empty() const { return block_ == nullptr; }
    const DiskScanNode* begin() const { return nodes(); }
    const DiskScanNode* end() const;
    // Changing access: a block shared with another copy is copied first.
    DiskScanNode* begin() { return unshared(); }
    DiskScanNode* end();
    const DiskScanNode& operator[](size_t i) const;
    DiskScanNode& operator[](size_t i);
    const DiskScanNode& front() const { return *begin(); }
    const DiskScanNode& back() const;

    friend bool operator==(const ScanChildren& a, const ScanChildren& b);

private:
    struct Block {
        std::atomic<uint32_t> refs;
        uint32_t size;
    };
    // A block of `count` nodes, each copied from `copy_from`, moved from `move_from` or empty.
    static Block* make_block(size_t count, const DiskScanNode* copy_from, DiskScanNode* move_from);
    DiskScanNode* nodes() const;
    DiskScanNode* unshared();
    void release() noexcept;

    Block* block_ = nullptr;
};

struct DiskScanNode {
    ScanName name;
    ScanChildren children;
    uint64_t size = 0;  // the disk space it takes (allocated blocks)
    bool is_dir = false;
    DiskScanStep step = DiskScanStep::Name;
    uint64_t apparent = 0;  // the bytes its files hold; 0 where the reader knows only `size`

    bool operator==(const DiskScanNode&) const = default;
};

// A node with the path where it lies: a tree's root ("/mnt/data/"), or a folder's tree handed on
// its own.
struct DiskScanTree : DiskScanNode {
    std::string path;

    bool operator==(const DiskScanTree&) const = default;
};

inline DiskScanNode* ScanChildren::nodes() const {
    return block_ == nullptr ? nullptr : reinterpret_cast<DiskScanNode*>(block_ + 1);
}

inline DiskScanNode* ScanChildren::unshared() {
    if (block_ != nullptr && block_->refs.load(std::memory_order_acquire) != 1) {
        Block* copy = make_block(block_->size, nodes(), nullptr);
        release();
        block_ = copy;
    }
    return nodes();
}

inline const DiskScanNode* ScanChildren::end() const { return nodes() + size(); }
inline DiskScanNode* ScanChildren::end() { return unshared() + size(); }
inline const DiskScanNode& ScanChildren::operator[](size_t i) const { return nodes()[i]; }
inline DiskScanNode& ScanChildren::operator[](size_t i) { return unshared()[i]; }
inline const DiskScanNode& ScanChildren::back() const { return end()[-1]; }

// The path of `child`, a node in the folder at `folder`.
std::string scan_child_path(std::string_view folder, const DiskScanNode& child);
// `path`, a folder's path, made that of `child`, a node in it.
void append_scan_step(std::string& path, const DiskScanNode& child);

}  // namespace tovimar
