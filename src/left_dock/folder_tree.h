#pragma once
// The Tree tab's folders: subfolders read on worker threads ("dock-tree-list") and cached per
// folder, the open folders, and the visible rows as one flat list rebuilt only when the open set
// or a cached list changes (so drawing 100,000 rows costs only what is on screen). The UI thread never reads a folder: it asks, and takes the answers
// that have arrived. A listing not answered in 3 s leaves its folder empty (it is not asked
// again while the root stays); an answer that comes later still lands. A new root drops the
// answers still on their way for the old one.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/channel.h"

namespace tovimar {

struct TreeFolder {
    std::string name;  // for display: invalid UTF-8 shown as U+FFFD
    std::string path;  // the bytes as on disk
    bool operator==(const TreeFolder&) const = default;
};

struct TreeRow {
    std::string name;
    uint32_t depth = 0;  // 0 for the root, 1 for its children
    std::string path;
    bool operator==(const TreeRow&) const = default;
};

// The subfolders of `folder` (links to folders included, files left out), sorted by the
// lower-cased name, equal keys in reading order; none when the folder cannot be read or
// `cancel` was set.
std::optional<std::vector<TreeFolder>> list_subfolders(const std::string& folder,
                                                       const std::atomic<bool>* cancel = nullptr);

struct FolderListing {
    uint64_t generation = 0;
    std::string folder;
    std::vector<TreeFolder> folders;
};

using TreeClock = std::chrono::steady_clock;
inline constexpr std::chrono::milliseconds kTreeListingTimeout{3000};

struct FolderTree {
    std::string root;
    std::set<std::string> expanded;
    std::map<std::string, std::vector<TreeFolder>> children;
    std::map<std::string, TreeClock::time_point> loading;  // asked, not yet answered
    uint64_t generation = 0;
    std::shared_ptr<Channel<FolderListing>> listings = std::make_shared<Channel<FolderListing>>();
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    // Runs one listing away from the UI thread; the default starts a "dock-tree-list" thread.
    std::function<void(std::function<void()>)> run_listing;

    std::vector<TreeRow> rows;  // the root row, then the open part in pre-order
    uint64_t rows_version = 0;  // bumped each time `rows` is rebuilt
};

// A new root: drops the cache, cancels the listings of the old root and asks for the new one.
// Nothing happens when the root is the same text.
void set_tree_root(FolderTree& tree, const std::string& root, TreeClock::time_point now);

// Opens or closes a folder; an open folder without a cached list is asked for.
void toggle_tree_folder(FolderTree& tree, const std::string& path, TreeClock::time_point now);

// Takes the answers that arrived and gives up on listings older than the timeout. True when
// the rows changed.
bool take_folder_listings(FolderTree& tree, TreeClock::time_point now);

bool tree_folder_loading(const FolderTree& tree, const std::string& path);


// Appends the visible rows below `folder` at `depth` (its children get depth + 1).
void flatten_folder_tree(const std::string& folder, uint32_t depth,
                         const std::set<std::string>& expanded,
                         const std::map<std::string, std::vector<TreeFolder>>& children,
                         std::vector<TreeRow>& out);

}  // namespace tovimar
