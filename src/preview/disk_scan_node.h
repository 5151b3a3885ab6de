#pragma once
// One node of the disk-usage tree: a folder or a file with its size in bytes. Only a tree's root
// holds its path; a node below it holds its name, and its path follows from its folder's
// (`scan_child_path`), so a drive of a million entries does not keep a million paths.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

// How a node's path follows from its folder's: by its name, or, for a summary whose name is a
// label, by a fixed step ("<folder>/__files__", "<folder>__others__").
enum class DiskScanStep : uint8_t { Name, FilesSummary, RestSummary };

struct DiskScanNode {
    std::string name;
    std::vector<DiskScanNode> children;
    uint64_t size = 0;
    bool is_dir = false;
    DiskScanStep step = DiskScanStep::Name;
    std::string path;  // the root's (or a node handed on its own); empty below a root

    bool operator==(const DiskScanNode&) const = default;
};

// The path of `child`, a node in the folder at `folder`.
std::string scan_child_path(std::string_view folder, const DiskScanNode& child);
// `path`, a folder's path, made that of `child`, a node in it.
void append_scan_step(std::string& path, const DiskScanNode& child);

}  // namespace tovimar
