/*
 * Manages the shared, reference-counted blocks that hold a folder's children. A block is a small
 * header with its nodes right behind it in one allocation, so it must be built and torn down by
 * hand.
 */
#include "preview/disk_scan_node.h"

#include <algorithm>
#include <new>

namespace tovimar {

// A count of zero gives null, which is what `empty()` tests for. The new block starts with one
// reference, owned by the caller.
ScanChildren::Block* ScanChildren::make_block(size_t count, const DiskScanNode* copy_from,
                                              DiskScanNode* move_from) {
    if (count == 0) return nullptr;
    void* memory = ::operator new(sizeof(Block) + count * sizeof(DiskScanNode));
    auto* block = new (memory) Block{{1}, static_cast<uint32_t>(count)};
    auto* nodes = reinterpret_cast<DiskScanNode*>(block + 1);
    for (size_t i = 0; i < count; ++i) {
        if (copy_from != nullptr)
            new (nodes + i) DiskScanNode(copy_from[i]);
        else if (move_from != nullptr)
            new (nodes + i) DiskScanNode(std::move(move_from[i]));
        else
            new (nodes + i) DiskScanNode();
    }
    return block;
}

ScanChildren::ScanChildren(std::vector<DiskScanNode>&& nodes)
    : block_(make_block(nodes.size(), nullptr, nodes.data())) {
    nodes.clear();
}

ScanChildren::ScanChildren(std::initializer_list<DiskScanNode> nodes)
    : block_(make_block(nodes.size(), nodes.begin(), nullptr)) {}

ScanChildren::ScanChildren(size_t count) : block_(make_block(count, nullptr, nullptr)) {}

// Only the holder that drops the count from 1 destroys the nodes, which in turn release their own
// children.
void ScanChildren::release() noexcept {
    Block* block = std::exchange(block_, nullptr);
    if (block == nullptr || block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    auto* nodes = reinterpret_cast<DiskScanNode*>(block + 1);
    for (uint32_t i = 0; i < block->size; ++i) nodes[i].~DiskScanNode();
    block->~Block();
    ::operator delete(block);
}

// Copies sharing a block are equal without visiting the subtree.
bool operator==(const ScanChildren& a, const ScanChildren& b) {
    return a.block_ == b.block_ || std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace tovimar
