/*
 * Turns folder listings into size trees. A builder packs one folder's entries into a listing whose
 * names share one string. Listings kept in a map become a tree by recursion from a chosen folder
 * number, while the growing tree takes listings in any order and holds a child back until its
 * parent has been taken in. In the growing tree a folder's children stay unsorted, files first and
 * then sub-folders by number, until its last sub-folder completes, because raw pointers into that
 * array find the nodes still to be filled. Both ways finish a folder through the same sort and
 * sum.
 */
#include "preview/disk_tree_listings.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "data/orderings.h"

namespace tovimar {
namespace {

// A listing gathers files up to this many before keeping only the largest, so a folder of a
// million files never holds them all.
constexpr size_t kListingFileBatch = 4096;

const auto node_size = [](const DiskScanNode& n) { return n.size; };
const auto node_name = [](const DiskScanNode& n) -> std::string_view { return n.name; };

// The comparison adds 1 for the summary node or 0. This must match what put_file_nodes writes,
// since take_in sizes a fixed array by it and writes through a plain pointer.
size_t file_node_count(const ScanFolderListing& listing) {
    return listing.files.size() + (listing.rest_files > 0);
}

// The nodes of the listing's files and of the summary of the others, into `out`.
template <typename Out>
Out put_file_nodes(const ScanFolderListing& listing, Out out) {
    for (const ScanListingEntry& file : listing.files) {
        *out++ = DiskScanNode{listing.name_of(file), {}, file.size, false, DiskScanStep::Name,
                              file.apparent};
    }
    if (listing.rest_files > 0) {
        *out++ = DiskScanNode{collapsed_files_name(listing.rest_files), {}, listing.rest_bytes,
                              false, DiskScanStep::FilesSummary, listing.rest_apparent};
    }
    return out;
}

// Sorts a folder's children and sums them into its size.
template <typename Children>
void finish_folder(DiskScanNode& node, Children& children) {
    // Sorting moves the nodes, so no pointer into `children` may be used after this call.
    sort_disk_children(children, node_size, node_name);
    node.size = 0;
    node.apparent = 0;
    for (const auto& c : children) {
        node.size = saturating_add(node.size, c.size);
        node.apparent = saturating_add(node.apparent, c.apparent);
    }
}

// The node of a folder from its listing; `sub(number, name)` gives a sub-folder's node, if it
// has one yet.
template <typename Sub>
DiskScanNode node_from_listing(const ScanFolderListing& listing, uint32_t number, ScanName name,
                               Sub&& sub) {
    // The size stays 0 until finish_folder sums the children, which needs the sub-folders' own
    // sums to be ready, so the recursion in `sub` comes first.
    DiskScanNode node{std::move(name), {}, 0, true};
    std::vector<DiskScanNode> children;
    children.reserve(file_node_count(listing) + listing.folders.size());
    put_file_nodes(listing, std::back_inserter(children));
    for (uint32_t i = 0; i < listing.folders.size(); ++i) {
        // A sub-folder is numbered above its folder, so a bad number cannot make a cycle.
        const uint32_t number_of_sub = listing.first_folder + i;
        // For folder 7 with `first_folder` 6 and three sub-folders, numbers 6 and 7 are skipped
        // and 8 is kept.
        if (number_of_sub <= number) continue;
        std::optional<DiskScanNode> child =
            sub(number_of_sub, listing.name_of(listing.folders[i]));
        if (child) children.push_back(std::move(*child));
    }
    finish_folder(node, children);
    node.children = std::move(children);
    return node;
}

DiskScanNode listed_folder_node(const ScanListingMap& map, uint32_t number, ScanName name) {
    const ScanFolderListing* listing = map.find(number);
    if (listing == nullptr) return DiskScanNode{std::move(name), {}, 0, true};
    return node_from_listing(
        *listing, number, std::move(name),
        [&](uint32_t sub, std::string_view sub_name) -> std::optional<DiskScanNode> {
            // Looked up before recursing because the call itself would answer a missing listing
            // with an empty folder. That answer is meant for the starting folder, while a missing
            // sub-folder is left out.
            if (map.find(sub) == nullptr) return std::nullopt;
            return listed_folder_node(map, sub, sub_name);
        });
}

DiskScanResult counted_result(DiskScanTree tree) {
    DiskScanResult result;
    result.tree = std::move(tree);
    ExtensionTotals totals;
    const ScanCounts counts = count_scan_tree(result.tree, totals);
    result.files = counts.files;
    result.folders = counts.folders;
    result.extensions = collect_extension_totals(std::move(totals));
    return result;
}

}  // namespace

void ScanListingBuilder::add_file(std::string_view name, uint64_t size, uint64_t apparent) {
    files_.push_back({size, apparent, static_cast<uint32_t>(file_names_.size()),
                      static_cast<uint32_t>(name.size())});
    file_names_ += name;
    // With 60 files kept, a folder of 10,000 is cut at file 4,096 and again at 8,132. The last
    // 1,868 join the 60 held and are cut in finish, so the rest counts 4,036 + 4,036 + 1,868 =
    // 9,940.
    if (files_.size() >= kListingFileBatch) cap_files();
}

void ScanListingBuilder::add_folder(std::string_view name) {
    folders_.push_back(
        {0, 0, static_cast<uint32_t>(folder_names_.size()), static_cast<uint32_t>(name.size())});
    folder_names_ += name;
}

void ScanListingBuilder::drop_folders() {
    folders_.clear();
    folder_names_.clear();
}

// Keeps the 60 largest files (equal sizes in listing order: files kept earlier were listed
// earlier) and folds the others into the rest.
void ScanListingBuilder::cap_files() {
    const auto apparent_sum = [&] {
        uint64_t sum = 0;
        for (const ScanListingEntry& file : files_) sum = saturating_add(sum, file.apparent);
        return sum;
    };
    // The result of keep_largest_files is used for a count and allocated bytes only, so the
    // dropped apparent bytes are found as a difference: 100 + 50 + 7 before and 100 + 50 after
    // leave 7.
    const uint64_t apparent_before = apparent_sum();
    const auto rest = keep_largest_files(
        files_, DiskFileTies::ScanOrder, [](const ScanListingEntry& e) { return e.size; },
        [](const ScanListingEntry&) { return std::string_view(); });
    if (!rest) return;
    rest_files_ = saturating_add(rest_files_, rest->count);
    rest_bytes_ = saturating_add(rest_bytes_, rest->bytes);
    rest_apparent_ = saturating_add(rest_apparent_, apparent_before - apparent_sum());
    // Packs the kept names together so the dropped ones take no room. The view must be read before
    // `name_at` is overwritten, and the names go to a second buffer because the kept files may no
    // longer be in the order of their names. Swapping lets both buffers be used again.
    spare_names_.clear();
    for (ScanListingEntry& file : files_) {
        const std::string_view name(file_names_.data() + file.name_at, file.name_size);
        file.name_at = static_cast<uint32_t>(spare_names_.size());
        spare_names_ += name;
    }
    file_names_.swap(spare_names_);
}

ScanFolderListing ScanListingBuilder::finish(uint32_t first_folder) {
    // Fewer files than a full batch may have gathered since the last cut, and the listing must
    // still keep to the limit.
    cap_files();
    ScanFolderListing listing;
    listing.names.reserve(file_names_.size() + folder_names_.size());
    listing.names = file_names_;
    listing.names += folder_names_;
    listing.files.assign(files_.begin(), files_.end());
    listing.folders.assign(folders_.begin(), folders_.end());
    // Folder offsets counted from the start of their own string, so they shift by the length of
    // the file names: after 6 bytes of file names, a folder name at 0 is found at 6.
    const auto folder_names_at = static_cast<uint32_t>(file_names_.size());
    for (ScanListingEntry& folder : listing.folders) folder.name_at += folder_names_at;
    listing.first_folder = first_folder;
    listing.rest_files = rest_files_;
    listing.rest_bytes = rest_bytes_;
    listing.rest_apparent = rest_apparent_;
    file_names_.clear();
    files_.clear();
    folder_names_.clear();
    folders_.clear();
    rest_files_ = 0;
    rest_bytes_ = 0;
    rest_apparent_ = 0;
    return listing;
}

// A second listing for the same folder replaces the first, unlike GrowingScanTree::add, which
// keeps the first.
void ScanListingMap::put(uint32_t folder, ScanFolderListing listing) {
    listings_.insert_or_assign(folder, std::move(listing));
}

ScanFolderListing ScanListingMap::take(uint32_t folder) {
    auto node = listings_.extract(folder);
    return node.empty() ? ScanFolderListing() : std::move(node.mapped());
}

const ScanFolderListing* ScanListingMap::find(uint32_t folder) const {
    const auto it = listings_.find(folder);
    return it == listings_.end() ? nullptr : &it->second;
}

DiskScanTree build_disk_tree_from_map(const ScanListingMap& map, uint32_t folder,
                                      const std::string& path, const std::string& name) {
    return {listed_folder_node(map, folder, name), path};
}

DiskScanResult disk_scan_result_from_map(const ScanListingMap& map, uint32_t folder,
                                         const std::string& path, const std::string& name) {
    return counted_result(build_disk_tree_from_map(map, folder, path, name));
}

GrowingScanTree::GrowingScanTree(std::string root_path, std::string root_name)
    : root_path_(std::move(root_path)), root_{root_name, {}, 0, true} {}

void GrowingScanTree::add(uint32_t folder, uint32_t parent, ScanFolderListing listing) {
    if (folder >= folders_.size()) folders_.resize(folder + 1);
    if (folders_[folder].state != State::Unlisted) return;
    // A complete parent counts as listed so that a late listing goes to take_in, which drops it.
    // Put in `waiting_`, it would stay there, since its parent is not taken in again.
    const bool parent_listed = parent < folders_.size() && (folders_[parent].state == State::Listed ||
                                                            folders_[parent].state == State::Complete);
    if (folder != 0 && !parent_listed) {
        folders_[folder].state = State::Waiting;
        waiting_.emplace(parent, Arrival{folder, parent, std::move(listing)});
        return;
    }
    take_in({folder, parent, std::move(listing)});
}

// Fills in the folder's node from its listing, then the folders waiting for it.
void GrowingScanTree::take_in(Arrival arrival) {
    // A work list instead of recursion, so a long chain of waiting folders does not deepen the
    // call stack.
    std::vector<Arrival> arrivals;
    arrivals.push_back(std::move(arrival));
    while (!arrivals.empty()) {
        const Arrival a = std::move(arrivals.back());
        arrivals.pop_back();
        DiskScanNode* node = &root_;
        if (a.folder != 0) {
            const Folder& p = folders_[a.parent];
            // Only a sub-folder its folder listed; numbered above it, so no cycle.
            if (p.state != State::Listed || a.folder < p.first_sub ||
                a.folder - p.first_sub >= p.sub_count) {
                continue;
            }
            node = p.subs + (a.folder - p.first_sub);
        }
        const ScanFolderListing& listing = a.listing;
        const uint32_t end_sub = listing.first_folder + static_cast<uint32_t>(listing.folders.size());
        // Numbers not above the folder are cut off the front: folder 5 with `first_folder` 4 and
        // four sub-folders keeps 6 and 7, named by entries 2 and 3.
        const uint32_t first_sub = std::max(listing.first_folder, a.folder + 1);
        const uint32_t subs = end_sub > first_sub ? end_sub - first_sub : 0;
        // May move the folder records, so `p` is not used from here on. `node` stays good, as it
        // points into the parent's children or at the root.
        if (end_sub > folders_.size()) folders_.resize(end_sub);

        ScanChildren children(file_node_count(listing) + subs);
        DiskScanNode* at = put_file_nodes(listing, children.begin());
        DiskScanNode* const first = at;
        for (uint32_t sub = first_sub; sub < end_sub; ++sub) {
            *at++ = {listing.name_of(listing.folders[sub - listing.first_folder]), {}, 0, true};
        }
        counts_.folders = saturating_add(counts_.folders, 1);
        // The summary node also lies before `first`, so it counts as one file here.
        for (const DiskScanNode* file = children.begin(); file != first; ++file) {
            counts_.files = saturating_add(counts_.files, 1);
            add_extension_total(totals_, file->name, file->size);
        }
        // `first` is stored as the folder's `subs` next, so this move must leave the nodes at
        // their addresses.
        node->children = std::move(children);
        // The new record starts with `changed` true, which is why marking begins at the parent:
        // started at this folder, it would stop at once.
        folders_[a.folder] = {first, first_sub, subs, subs, a.parent, State::Listed};
        if (a.folder != 0) mark_changed(a.parent);

        const auto [from, to] = waiting_.equal_range(a.folder);
        for (auto it = from; it != to; ++it) arrivals.push_back(std::move(it->second));
        waiting_.erase(from, to);
        if (subs == 0) complete(a.folder);
    }
}

// Sorts and sums a folder whose sub-folders are all complete, then each folder above it that
// this completes.
void GrowingScanTree::complete(uint32_t folder) {
    while (true) {
        Folder& f = folders_[folder];
        DiskScanNode& node =
            folder == 0 ? root_
                        : folders_[f.parent].subs[folder - folders_[f.parent].first_sub];
        // Safe for the sub-folder pointers only now that `pending` is 0, as no sub-folder has to
        // find its node again. The parent is still unsorted, so its `subs` led to this node.
        finish_folder(node, node.children);
        f.state = State::Complete;
        f.subs = nullptr;  // sorted: its sub-folders' nodes moved
        shown_.erase(folder);
        if (folder == 0) return;
        // Comes before the early return, because the parent's sums change even while other
        // sub-folders are pending.
        mark_changed(f.parent);
        if (--folders_[f.parent].pending > 0) return;
        folder = f.parent;
    }
}

void GrowingScanTree::mark_changed(uint32_t folder) {
    // A changed folder has changed folders all the way up, so the climb can stop at the first one
    // already marked.
    while (!folders_[folder].changed) {
        folders_[folder].changed = true;
        if (folder == 0) return;
        folder = folders_[folder].parent;
    }
}

// The node of a listed folder as a tree of its own: a complete one shares its children, an
// unchanged one the last snapshot's, and another is built of its files and its listed
// sub-folders.
DiskScanNode GrowingScanTree::snapshot_of(uint32_t folder, const DiskScanNode& node) {
    Folder& f = folders_[folder];
    if (f.state == State::Complete) return node;
    if (!f.changed) {
        if (const auto shown = shown_.find(folder); shown != shown_.end()) return shown->second;
    }
    const ScanChildren& held = node.children;
    // Relies on the unsorted order of a listed folder: ten children with three sub-folders means
    // files at 0 to 6 and sub-folders from 7.
    const size_t files = held.size() - f.sub_count;
    std::vector<DiskScanNode> children(held.begin(), held.begin() + files);
    for (uint32_t i = 0; i < f.sub_count; ++i) {
        const State sub = folders_[f.first_sub + i].state;
        if (sub == State::Listed || sub == State::Complete) {
            children.push_back(snapshot_of(f.first_sub + i, held[files + i]));
        }
    }
    DiskScanNode copy{node.name, {}, 0, true};
    finish_folder(copy, children);
    copy.children = std::move(children);
    // Cleared after the sub-folders are copied, and the copy is kept so the next snapshot can
    // return it if nothing below changes.
    folders_[folder].changed = false;
    shown_.insert_or_assign(folder, copy);
    return copy;
}

// The counts and totals are kept as folders are taken in; every folder taken in is in the tree.
DiskScanResult GrowingScanTree::snapshot() {
    // Nothing has been counted yet, so the bare root is counted directly to give a result that
    // includes it.
    if (folders_.empty() || folders_[0].state == State::Unlisted) {
        return counted_result({root_, root_path_});
    }
    DiskScanResult result;
    result.tree = {snapshot_of(0, root_), root_path_};
    result.files = counts_.files;
    result.folders = counts_.folders;
    result.extensions = collect_extension_totals(totals_);
    return result;
}

DiskScanResult GrowingScanTree::finish() && {
    // With folders still missing, the root's children are neither sorted nor summed, so a snapshot
    // has to build a usable tree.
    if (folders_.empty() || folders_[0].state != State::Complete) return snapshot();
    DiskScanResult result;
    result.tree = {std::move(root_), std::move(root_path_)};
    folders_ = std::vector<Folder>();  // before the totals' rows are made, so the two never peak together
    result.files = counts_.files;
    result.folders = counts_.folders;
    result.extensions = collect_extension_totals(std::move(totals_));
    return result;
}

}  // namespace tovimar
