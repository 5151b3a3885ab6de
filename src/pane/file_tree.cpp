/*
 * Keeps the tree as a flat list of rows, built again from the set of open folders and a cache of
 * their children. A rebuild opens the way to a new current folder, sorts the cached children,
 * walks them depth first and last of all asks the listing job for what it lacked. Answers come
 * back through apply_tree_children, which fills the cache and rebuilds, so a deep chain fills in
 * step by step. Open folders, cache and waiting reads are named by PathRules::key, and the walk
 * counts on listed paths having that form already.
 */
#include "pane/file_tree.h"

#include "pane/list_directory.h"
#include "pane/listing_sort.h"
#include "pane/pane_cursor.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"
#include "pane/row_lookup.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

bool in_tree_view(const MidColumnPanel& pane) {
    return pane.view.view_mode == PaneViewMode::file_tree;
}

// The drive folder holding the pane's folder, else the folder itself.
std::string tree_root_key(const MidColumnPanel& pane) {
    const std::string& label = pane.location.root_label;
    return PathRules::key(PathRules::is_absolute(label) ? label : pane.location.current_location);
}

// A folder is read once: a cached or awaited one is left alone. The task is noted before the job
// is called, because a job that answers at once looks for it in `loading`.
void load_children(MidColumnPanel& pane, const std::string& key) {
    PaneTreeState& tree = pane.tree;
    if (tree.children_cache.count(key) || tree.loading.count(key)) return;
    TaskHandle task = std::make_shared<TaskToken>();
    tree.loading[key] = task;
    if (pane.jobs.list_local) {
        LocalListingRequest request{pane.id, PathRules::folder_location(key), 0, task};
        request.tree_children = true;
        pane.jobs.list_local(std::move(request));
    }
}

void sort_children(const MidColumnPanel& pane, std::vector<PaneEntry>& rows) {
    const PaneViewSettings& v = pane.view;
    sort_listing_entries(rows, v.sort_mode, v.ascending, v.folders_first, v.case_sensitive_sort);
}

// A new current folder opens the chain from the root down to it (their children are read at
// once) and the cursor's row is brought into sight once it is built.
void open_current_chain(MidColumnPanel& pane, const std::string& root_key,
                        std::vector<std::string>& unread) {
    PaneTreeState& tree = pane.tree;
    const std::string folder = PathRules::key(pane.location.current_location);
    // The chain opens only when the folder changes; otherwise each rebuild would open again what
    // the user has just folded.
    if (folder == tree.folder_key) return;
    tree.folder_key = folder;
    tree.scroll_to_cursor = pane.select.cursor.has_value();
    if (folder == root_key) {
        pane.listing.scroll_to_top = true;
        return;
    }
    // Runs from the folder's parent up to the root, leaving both ends out: for root /r and folder
    // /r/a/b/c it holds /r/a/b, then /r/a.
    std::vector<std::string> chain;
    std::optional<std::string> up = PathRules::parent(folder);
    while (up && !up->empty() && *up != root_key) {
        chain.push_back(*up);
        up = PathRules::parent(*up);
    }
    // The parents ran out without meeting the root, so the folder does not lie below it and
    // nothing is opened.
    if (!up || up->empty()) return;
    const std::optional<PaneItemRef>& cursor = pane.select.cursor;
    // A file's row shows only when its own folder is open too. A folder's row needs just its
    // parents open, so the folder itself stays as it was.
    if (cursor && !cursor->is_dir) {
        chain.insert(chain.begin(), folder);
    } else if (!cursor) {
        pane.select.cursor = PaneItemRef{folder, true};
        pane.select.selection = {*pane.select.cursor};
        tree.scroll_to_cursor = true;
    }
    // Outermost first, so that the reads are asked from the root downwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        tree.expanded.insert(*it);
        unread.push_back(*it);
    }
}

// Puts each open folder's children right behind its row, one level deeper. tree_leave and
// activate_item find parents and first children by this order alone.
struct TreeWalk {
    const PaneTreeState& tree;
    std::vector<PaneTreeRow> rows;
    std::vector<std::string> unread;  // open folders whose children are not cached

    template <class Children>
    void emit(const Children& children, unsigned depth) {
        for (const PaneEntry& entry : children) {
            // Tested at every level, so a full list ends the outer loops as well.
            if (rows.size() >= kMaxTreeRows) return;
            rows.push_back({entry, depth});
            // An open folder at depth 31 still shows its children, at depth 32; those stay closed.
            if (!entry.is_dir || depth > kMaxTreeDepth) continue;
            std::string path = entry.path();
            if (!tree.expanded.count(path)) continue;
            const auto cached = tree.children_cache.find(path);
            if (cached == tree.children_cache.end()) {
                unread.push_back(std::move(path));
            } else {
                emit(cached->second, depth + 1);
            }
        }
    }
};

}  // namespace

void rebuild_tree_rows(MidColumnPanel& pane) {
    PaneTreeState& tree = pane.tree;
    if (!is_local_source(pane.location.source)) {
        tree.rows.clear();
        return;
    }
    // Cached children were filtered by the old setting and the hidden ones are gone from them, so
    // they must be read again. Emptying `loading` also turns away answers still on their way.
    if (pane.view.show_hidden != tree.hidden_flag) {
        tree.hidden_flag = pane.view.show_hidden;
        tree.children_cache.clear();
        tree.loading.clear();
    }
    const std::string root_key = tree_root_key(pane);
    std::vector<std::string> unread;
    if (PathRules::key(pane.location.current_location) != root_key) unread.push_back(root_key);
    open_current_chain(pane, root_key, unread);

    // Sorted before the walk copies the entries, so that a changed sort order reaches every open
    // folder.
    for (auto& [folder, children] : tree.children_cache) sort_children(pane, children);
    TreeWalk walk{tree, {}, {}};
    if (PathRules::key(pane.location.current_location) == root_key) {
        // The pane's filter narrows the top level.
        walk.emit(pane.listing.rows, 0);
    } else if (const auto cached = tree.children_cache.find(root_key);
               cached != tree.children_cache.end()) {
        walk.emit(cached->second, 0);
    }
    // In place before the calls below, since tree_row_index searches these rows.
    tree.rows = std::move(walk.rows);
    pane.listing.selected_bytes = tree_rows_bytes(pane.tree.rows, pane.select.selection);
    // The wish to scroll stays until the cursor's row exists, which may take several rebuilds
    // while the chain is being read.
    if (tree.scroll_to_cursor && pane.select.cursor) {
        if (const auto row = tree_row_index(pane, pane.select.cursor->path)) {
            tree.scroll_to_cursor = false;
            request_scroll_to_row(pane, *row);
        }
    }
    // Reads answered at once (tests run them inline) rebuild again from here.
    unread.insert(unread.end(), walk.unread.begin(), walk.unread.end());
    // The same folder can be listed twice, by the chain and by the walk, or be read meanwhile by a
    // nested rebuild; load_children passes over the repeats.
    for (const std::string& folder : unread) load_children(pane, folder);
}

// With `folder_key` empty the next rebuild takes the current folder for a new one and opens its
// chain again.
void clear_tree_state(MidColumnPanel& pane) {
    PaneTreeState& tree = pane.tree;
    tree.expanded.clear();
    tree.children_cache.clear();
    tree.loading.clear();
    tree.rows.clear();
    tree.folder_key.clear();
    tree.scroll_to_cursor = false;
    pane.listing.scroll_to_top = true;
}

void expand_tree_node(MidColumnPanel& pane, const std::string& folder) {
    const std::string key = PathRules::key(folder);
    // erase gives 0 for a folder that was not open, and only then is it added.
    if (!pane.tree.expanded.erase(key)) pane.tree.expanded.insert(key);
    rebuild_tree_rows(pane);
    pane.changed();
}

std::optional<size_t> tree_row_index(const MidColumnPanel& pane, std::string_view path) {
    const std::vector<PaneTreeRow>& rows = pane.tree.rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].entry.path_is(path)) return i;
    }
    return std::nullopt;
}

void follow_cursor_folder(MidColumnPanel& pane) {
    if (!in_tree_view(pane) || !pane.select.cursor) return;
    const PaneItemRef& cursor = *pane.select.cursor;
    const std::optional<std::string> folder =
        cursor.is_dir ? std::optional(cursor.path) : PathRules::parent(cursor.path);
    if (!folder || folder->empty()) return;
    // Moving between files of one folder ends here and keeps the watcher's fingerprint.
    if (PathRules::key(*folder) == PathRules::key(pane.location.current_location)) return;
    pane.location.current_location = PathRules::folder_location(*folder);
    pane.work.folder_fingerprint = 0;  // the watcher starts over: a new folder is no change
}

void tree_leave(MidColumnPanel& pane) {
    const std::optional<PaneItemRef> cursor = pane.select.cursor;
    if (!in_tree_view(pane) || !cursor) {
        go_to_parent(pane);
        return;
    }
    // The erase is both test and action: it succeeds only for an open folder, and a closed one
    // goes on to climb.
    if (cursor->is_dir && pane.tree.expanded.erase(PathRules::key(cursor->path))) {
        rebuild_tree_rows(pane);
        pane.changed();
        return;
    }
    const std::optional<size_t> row = tree_row_index(pane, cursor->path);
    if (row && pane.tree.rows[*row].depth > 0) {
        const unsigned parent_depth = pane.tree.rows[*row].depth - 1;
        // The nearest row above that is one level higher is the parent. With depths 0, 1, 2, 2 and
        // the cursor on the last row, the search passes the other 2 and stops at the 1.
        for (size_t i = *row; i-- > 0;) {
            if (pane.tree.rows[i].depth == parent_depth) {
                request_scroll_to_row(pane, i);
                select_single_entry(pane, item_of_row(pane.tree.rows[i].entry));
                return;
            }
        }
    }
    go_to_parent(pane);
}

void activate_item(MidColumnPanel& pane, const PaneItemRef& item) {
    if (!in_tree_view(pane) || !item.is_dir) {
        open_pane_entry(pane, item.path, item.is_dir);
        return;
    }
    if (!pane.tree.expanded.count(PathRules::key(item.path))) {
        expand_tree_node(pane, item.path);
        return;
    }
    const std::optional<size_t> row = tree_row_index(pane, item.path);
    const std::vector<PaneTreeRow>& rows = pane.tree.rows;
    // A next row one level deeper is the first child. An open folder that is empty or still being
    // read has none, and the cursor stays.
    if (row && *row + 1 < rows.size() && rows[*row + 1].depth == rows[*row].depth + 1) {
        request_scroll_to_row(pane, *row + 1);
        select_single_entry(pane, item_of_row(rows[*row + 1].entry));
    }
}

bool apply_tree_children(MidColumnPanel& pane, LocalListing listing) {
    PaneTreeState& tree = pane.tree;
    const std::string key = PathRules::key(listing.folder);
    const auto waiting = tree.loading.find(key);
    // The folder must still be waited for, and by this task: a read from before a clear must not
    // fill the cache in place of a newer one.
    if (waiting == tree.loading.end() || !task_is_held(waiting->second, listing.task)) return false;
    tree.loading.erase(waiting);
    std::vector<PaneEntry> children = std::move(listing.entries);
    apply_listing_rules(children, pane.view.show_hidden, pane.view.folders_first);
    // An empty folder is cached too, as an empty list, and so is not asked for again.
    tree.children_cache[key] = std::move(children);
    // In another view the children just wait in the cache.
    if (in_tree_view(pane)) rebuild_tree_rows(pane);
    pane.changed();
    return true;
}

}  // namespace tovimar
