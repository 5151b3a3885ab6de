#pragma once
// A scanned folder's child by name, for checking one branch of a scan tree.

#include <string>

#include "preview/disk_scan_node.h"

namespace tovimar::testing {

inline const DiskScanNode* child_named(const DiskScanNode& node, const std::string& name) {
    for (const auto& child : node.children) {
        if (child.name == name) return &child;
    }
    return nullptr;
}

}  // namespace tovimar::testing
