#pragma once
// Operations on disk-usage trees: the first level of a folder, lookups by path, replacing a
// subtree, summing sizes and flattening the expanded part into rows. Paths compare as PathRules
// keys (trailing "/" ignored, case kept).

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "preview/disk_scan_node.h"

namespace tovimar {

// A folder node (size 0) holding the folder's entries, each size 0 without children: folders
// and links to folders as folder nodes, links to anything else left out, every other entry a
// file node (never opened). Folders first, then by name with only A–Z lower-cased, stable.
// A folder that cannot be read gives no children.
DiskScanTree scan_tree_root_node(const std::string& folder);

// Depth first, a node before its children.
const DiskScanNode* find_scan_node_by_path(const DiskScanTree& tree, std::string_view path);
std::optional<uint64_t> scan_node_size(const DiskScanTree& tree, std::string_view path);

// Replaces the node at `path` whole (below the root it takes its path from there); false (and
// `replacement` dropped) when there is none.
bool replace_scan_tree_node(DiskScanTree& tree, std::string_view path, DiskScanTree replacement);

// Each folder's size becomes the sum of its children's, deepest first; files keep theirs.
void sum_tree_sizes(DiskScanNode& node);

struct ScanTreeRow {
    std::string path;
    std::string name;
    uint64_t size = 0;
    bool is_dir = false;
    int depth = 0;
    uint64_t parent_size = 0;
    uint64_t apparent = 0;  // 0: not known
};

// Appends the row of the node at `path`, then, for a folder whose path key is in `expanded`, its
// children's rows at depth + 1 with the node's size as parent size (1 for size 0, so shares
// never divide by zero).
void flatten_scan_tree(const DiskScanNode& node, std::string_view path, int depth,
                       uint64_t parent_size, const std::set<std::string>& expanded,
                       std::vector<ScanTreeRow>& rows);

// The tree with its whole subtree rebuilt, every field unchanged (a scanned subtree handed from
// the scanning thread to the view owns nothing of the scanner's, not even shared children).
DiskScanTree rebuild_scan_tree_node(const DiskScanTree& tree);

}  // namespace tovimar
