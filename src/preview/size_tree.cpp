/*
 * Reads one folder level from disk into a tree, and searches, replaces, sums and flattens nodes in
 * memory. Only the root stores a path; the walks build the paths of the nodes below it step by
 * step as they descend. Subfolders start out empty, so deeper levels can be put in with
 * replace_scan_tree_node, after which sum_tree_sizes has to run for the folders above to count
 * them. Lookup, size query and replacement share one search, find_node.
 */
#include "preview/size_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/mounts.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

// Compares as unsigned bytes, so non-ASCII UTF-8 names sort after ASCII ones. "README" and
// "readme" count as equal.
bool ascii_folded_less(std::string_view a, std::string_view b) {
    const auto fold = [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    };
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
            return fold(static_cast<unsigned char>(x)) < fold(static_cast<unsigned char>(y));
        });
}

// Folder node, file node, or left out.
std::optional<bool> classify_entry(int dir_fd, const char* name) {
    struct stat st {};
    // The first call looks at the entry itself, the second follows a link. A broken link fails the
    // second call and is left out, as is an entry that vanished since it was listed.
    if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return true;
    if (!S_ISLNK(st.st_mode)) return false;
    if (::fstatat(dir_fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode)) return true;
    return std::nullopt;
}

// Keeps a lone "/": "/a//" becomes "/a", while "/" stays as it is.
std::string_view key_of(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// Whether the node below a root at `path` can hold the node at `key`: its children lie at `path`
// + "/" + name, and a size walk's rest summary at `path` + "__others__".
bool may_hold(std::string_view path, std::string_view key) {
    // The key must be longer than the path, which also makes front() below valid. Under "/a" the
    // key "/a/b" leaves "/b" and passes, but "/ab" leaves "b" and is refused.
    if (key.size() <= path.size() || key.substr(0, path.size()) != path) return false;
    const std::string_view rest = key.substr(path.size());
    return rest.front() == '/' || rest == "__others__";
}

// Depth first, a node before its children; `path` is the node's, extended while descending. A
// changing search (`Node` not const) unshares only the folders on the way to the node.
template <typename Node>
Node* find_node(Node& node, std::string& path, std::string_view key, bool root) {
    if (key_of(path) == key) return &node;
    // The root is exempt because its path may be "/": the key "/home" would then leave "home",
    // which may_hold refuses, and nothing below would be found.
    if (!root && !may_hold(path, key)) return nullptr;
    const size_t length = path.size();
    for (auto& child : node.children) {
        append_scan_step(path, child);
        Node* found = find_node(child, path, key, false);
        // One buffer serves the whole search, so the child's step is cut off again before the next
        // sibling is tried.
        path.resize(length);
        if (found != nullptr) return found;
    }
    return nullptr;
}

template <typename Node, typename Tree>
Node* find_node(Tree& tree, std::string_view path) {
    std::string at = tree.path;
    return find_node<Node>(tree, at, key_of(path), true);
}

}  // namespace

DiskScanTree scan_tree_root_node(const std::string& folder) {
    DiskScanTree root;
    root.is_dir = true;
    root.path = drive_root_path(folder);
    root.name = PathRules::last_component(folder);
    // A folder without a last component is shown by its path.
    if (root.name.empty()) root.name = root.path;

    UniqueFd dir_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir_fd.get() < 0) return root;
    // fdopendir takes over the descriptor it is given and closedir closes it, so it gets a
    // duplicate; dir_fd stays open for classify_entry and closes itself.
    const int listing_fd = ::dup(dir_fd.get());
    DIR* dir = listing_fd < 0 ? nullptr : ::fdopendir(listing_fd);
    if (dir == nullptr) {
        // When fdopendir fails, the duplicate still belongs to this function.
        if (listing_fd >= 0) ::close(listing_fd);
        return root;
    }
    std::vector<DiskScanNode> children;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const auto is_dir = classify_entry(dir_fd.get(), entry->d_name);
        if (!is_dir) continue;
        children.push_back({name, {}, 0, *is_dir});
    }
    ::closedir(dir);
    // Names that are equal once folded keep the order in which they were read.
    std::stable_sort(children.begin(), children.end(),
                     [](const DiskScanNode& a, const DiskScanNode& b) {
                         if (a.is_dir != b.is_dir) return a.is_dir;
                         return ascii_folded_less(a.name, b.name);
                     });
    root.children = std::move(children);
    return root;
}

const DiskScanNode* find_scan_node_by_path(const DiskScanTree& tree, std::string_view path) {
    return find_node<const DiskScanNode>(tree, path);
}

std::optional<uint64_t> scan_node_size(const DiskScanTree& node, std::string_view path) {
    const auto* found = find_scan_node_by_path(node, path);
    // No value means no such node, as distinct from a node of size 0.
    if (found == nullptr) return std::nullopt;
    return found->size;
}

bool replace_scan_tree_node(DiskScanTree& tree, std::string_view path, DiskScanTree replacement) {
    DiskScanNode* found = find_node<DiskScanNode>(tree, path);
    if (found == nullptr) return false;
    // The root takes the whole replacement, its path included. Below it only the node part is
    // moved in and the replacement's path is dropped, so the node is later found under the
    // replacement's name; one with a different name would change its path.
    if (found == &tree)
        tree = std::move(replacement);
    else
        *found = static_cast<DiskScanNode&&>(replacement);
    return true;
}

// Children are summed before their folder: a file of 10 beside a folder with files of 3 and 4
// gives 7, then 17. A folder without children becomes 0, whatever size it had before, so a size
// known only for the folder itself is lost.
void sum_tree_sizes(DiskScanNode& node) {
    if (!node.is_dir) return;
    uint64_t total = 0;
    uint64_t apparent = 0;
    for (auto& child : node.children) {
        sum_tree_sizes(child);
        total += child.size;
        apparent += child.apparent;
    }
    node.size = total;
    node.apparent = apparent;
}

void flatten_scan_tree(const DiskScanNode& node, std::string_view path, int depth,
                       uint64_t parent_size, const std::set<std::string>& expanded,
                       std::vector<ScanTreeRow>& rows) {
    rows.push_back({std::string(path), std::string(node.name), node.size, node.is_dir, depth,
                    parent_size, node.apparent});
    // The set must hold keys without a trailing "/". A folder that is not expanded hides its whole
    // subtree, even if folders deeper down are in the set.
    if (!node.is_dir || !expanded.count(std::string(key_of(path)))) return;
    const uint64_t share_base = node.size == 0 ? 1 : node.size;
    for (const auto& child : node.children) {
        flatten_scan_tree(child, scan_child_path(path, child), depth + 1, share_base, expanded,
                          rows);
    }
}

namespace {

// Builds new child vectors all the way down, because copying node.children could leave them shared
// with the source.
DiskScanNode rebuilt_node(const DiskScanNode& node) {
    std::vector<DiskScanNode> children;
    children.reserve(node.children.size());
    for (const auto& child : node.children) children.push_back(rebuilt_node(child));
    return {node.name, std::move(children), node.size, node.is_dir, node.step, node.apparent};
}

}  // namespace

DiskScanTree rebuild_scan_tree_node(const DiskScanTree& tree) {
    // rebuilt_node handles only the node part, so the root's path is added back here.
    return {rebuilt_node(tree), tree.path};
}

}  // namespace tovimar
