#pragma once
// One node of the disk-usage tree: a folder or a file with its size in bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace tovimar {

struct DiskScanNode {
    std::string name;
    std::string path;
    std::vector<DiskScanNode> children;
    uint64_t size = 0;
    bool is_dir = false;

    bool operator==(const DiskScanNode&) const = default;
};

}  // namespace tovimar
