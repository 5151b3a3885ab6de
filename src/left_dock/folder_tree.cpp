/*
 * Keeps the cached folder lists, the open set and the visible rows in step while the disk is read
 * elsewhere. Setting a root or opening a folder starts a job that sends its list through the
 * channel. take_folder_listings must be called repeatedly to move those lists into the cache, ask
 * for open folders that still lack one and rebuild the rows. The generation number and the cancel
 * flag, both renewed with the root, keep answers for an old root out.
 */
#include "left_dock/folder_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/orderings.h"
#include "data/utf8.h"
#include "platform/dir_entries.h"
#include "platform/paths.h"
#include "platform/threads.h"
#include "platform/unique_fd.h"

namespace tovimar {

namespace {

bool entry_is_folder(int dir_fd, const char* name, unsigned char type) {
    if (type == DT_DIR) return true;
    // Links and file systems that report no type need a stat, which follows the link; a dangling
    // link fails it and is left out. Other entries cost no stat.
    if (type != DT_LNK && type != DT_UNKNOWN) return false;
    struct stat st {};
    return ::fstatat(dir_fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

void start_listing(FolderTree& tree, const std::string& folder, TreeClock::time_point now) {
    if (tree.children.contains(folder) || tree.loading.contains(folder)) return;
    tree.loading[folder] = now;
    // The job holds copies and shared pointers, never the tree itself, because it may still run
    // after the root has changed or the tree is gone.
    auto job = [folder, generation = tree.generation, listings = tree.listings,
                cancel = tree.cancel] {
        std::optional<std::vector<TreeFolder>> folders = list_subfolders(folder, cancel.get());
        if (cancel->load()) return;
        // A folder that cannot be read is answered with an empty list, so it counts as cached and
        // is not asked for again.
        listings->send({generation, folder, folders ? std::move(*folders) : std::vector<TreeFolder>{}});
    };
    if (tree.run_listing) {
        tree.run_listing(std::move(job));
    } else {
        spawn_named_thread("dock-tree-list", std::move(job)).detach();
    }
}

// Every open folder reachable from the root has a list or is being read.
void list_open_folders(FolderTree& tree, TreeClock::time_point now) {
    std::vector<std::string> stack{tree.root};
    while (!stack.empty()) {
        std::string path = std::move(stack.back());
        stack.pop_back();
        // An open folder below a closed one is not reached, so it is read only once its parents
        // are open.
        if (!tree.expanded.contains(path)) continue;
        auto found = tree.children.find(path);
        if (found == tree.children.end()) {
            start_listing(tree, path, now);
            continue;
        }
        for (const TreeFolder& child : found->second) stack.push_back(child.path);
    }
}

std::string root_row_name(const std::string& root) {
    // "/srv/data//" is shown as "/srv/data", while "/" keeps its one slash.
    std::string name = root;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    return name;
}

void rebuild_rows(FolderTree& tree) {
    tree.rows.clear();
    if (!tree.root.empty()) {
        tree.rows.push_back({root_row_name(tree.root), 0, tree.root});
        if (tree.expanded.contains(tree.root)) {
            flatten_folder_tree(tree.root, 0, tree.expanded, tree.children, tree.rows);
        }
    }
    ++tree.rows_version;
}

}  // namespace

std::optional<std::vector<TreeFolder>> list_subfolders(const std::string& folder,
                                                       const std::atomic<bool>* cancel) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return std::nullopt;
    std::vector<TreeFolder> out;
    bool cancelled = false;
    const bool read = read_dir_entries(dir.get(), [&](const char* name, unsigned char type) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            return false;
        }
        if (entry_is_folder(dir.get(), name, type)) {
            // The path keeps the raw bytes, so a folder whose name is not valid UTF-8 can still be
            // opened.
            out.push_back({to_valid_utf8(name), PathRules::join(folder, name)});
        }
        return true;
    });
    // A cancelled read gives nothing, even if it had found folders; a read that failed partway
    // keeps those it found.
    if (cancelled || (!read && out.empty())) return std::nullopt;
    sort_folder_tree_children(out, [](const TreeFolder& f) -> const std::string& { return f.name; });
    return out;
}

void set_tree_root(FolderTree& tree, const std::string& root, TreeClock::time_point now) {
    if (root == tree.root) return;
    // Running jobs hold the old flag, so it is set and then replaced. Resetting the same flag
    // would let them go on.
    tree.cancel->store(true);
    tree.cancel = std::make_shared<std::atomic<bool>>(false);
    ++tree.generation;
    tree.root = root;
    tree.children.clear();
    // Must come before start_listing, which skips a folder still marked as loading.
    tree.loading.clear();
    tree.expanded = {root};
    start_listing(tree, root, now);
    rebuild_rows(tree);
}

void toggle_tree_folder(FolderTree& tree, const std::string& path, TreeClock::time_point now) {
    // erase returns 1 when the folder was open, which closes it. Folders below stay in the open
    // set and show again when it is reopened.
    if (tree.expanded.erase(path) == 0) {
        tree.expanded.insert(path);
        list_open_folders(tree, now);
    }
    rebuild_rows(tree);
}

bool take_folder_listings(FolderTree& tree, TreeClock::time_point now) {
    bool changed = false;
    for (FolderListing& listing : tree.listings->drain()) {
        // A job that passed its cancel check just before the root changed can still have sent its
        // list.
        if (listing.generation != tree.generation) continue;
        tree.loading.erase(listing.folder);
        tree.children[listing.folder] = std::move(listing.folders);
        changed = true;
    }
    for (auto it = tree.loading.begin(); it != tree.loading.end();) {
        if (now - it->second < kTreeListingTimeout) {
            ++it;
            continue;
        }
        // The empty list marks the folder as answered, which stops a new request; a late answer
        // replaces it above. Asked at 0 ms, a folder still waits at 2999 ms and is given up at
        // 3000 ms.
        tree.children.try_emplace(it->first);
        it = tree.loading.erase(it);
        changed = true;
    }
    if (changed) {
        // A list that has just arrived may name folders that are already open and now need their
        // own.
        list_open_folders(tree, now);
        rebuild_rows(tree);
    }
    return changed;
}

bool tree_folder_loading(const FolderTree& tree, const std::string& path) {
    return tree.loading.contains(path);
}

void flatten_folder_tree(const std::string& folder, uint32_t depth,
                         const std::set<std::string>& expanded,
                         const std::map<std::string, std::vector<TreeFolder>>& children,
                         std::vector<TreeRow>& out) {
    auto found = children.find(folder);
    if (found == children.end()) return;
    for (const TreeFolder& child : found->second) {
        out.push_back({child.name, depth + 1, child.path});
        if (expanded.contains(child.path)) {
            flatten_folder_tree(child.path, depth + 1, expanded, children, out);
        }
    }
}

}  // namespace tovimar
