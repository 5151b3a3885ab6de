#include "preview/disk_tree_listings.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "data/orderings.h"

namespace tovimar {
namespace {

// A listing gathers files up to this many before keeping only the largest, so a folder of a
// million files never holds them all.
constexpr size_t kListingFileBatch = 4096;

const auto node_size = [](const DiskScanNode& n) { return n.size; };
const auto node_name = [](const DiskScanNode& n) -> std::string_view { return n.name; };

// The node of a folder from its listing; `sub(number, name)` gives a sub-folder's node, if it
// has one yet.
template <typename Sub>
DiskScanNode node_from_listing(const ScanFolderListing& listing, uint32_t number, std::string name,
                               Sub&& sub) {
    DiskScanNode node{std::move(name), {}, 0, true};
    node.children.reserve(listing.files.size() + (listing.rest_files > 0) + listing.folders.size());
    for (const ScanListingEntry& file : listing.files) {
        node.children.push_back({std::string(listing.name_of(file)), {}, file.size, false});
    }
    if (listing.rest_files > 0) {
        node.children.push_back({collapsed_files_name(listing.rest_files),
                                 {},
                                 listing.rest_bytes,
                                 false,
                                 DiskScanStep::FilesSummary});
    }
    for (uint32_t i = 0; i < listing.folders.size(); ++i) {
        // A sub-folder is numbered above its folder, so a bad number cannot make a cycle.
        const uint32_t number_of_sub = listing.first_folder + i;
        if (number_of_sub <= number) continue;
        std::optional<DiskScanNode> child =
            sub(number_of_sub, std::string(listing.name_of(listing.folders[i])));
        if (child) node.children.push_back(std::move(*child));
    }
    sort_disk_children(node.children, node_size, node_name);
    for (const auto& c : node.children) node.size = saturating_add(node.size, c.size);
    return node;
}

DiskScanNode listed_folder_node(const ScanListingMap& map, uint32_t number, std::string name) {
    const ScanFolderListing* listing = map.find(number);
    if (listing == nullptr) return DiskScanNode{std::move(name), {}, 0, true};
    return node_from_listing(
        *listing, number, std::move(name),
        [&](uint32_t sub, std::string sub_name) -> std::optional<DiskScanNode> {
            if (map.find(sub) == nullptr) return std::nullopt;
            return listed_folder_node(map, sub, std::move(sub_name));
        });
}

// The tree below a root with the root's path.
DiskScanNode rooted(DiskScanNode tree, std::string path) {
    tree.path = std::move(path);
    return tree;
}

DiskScanResult counted_result(DiskScanNode tree) {
    DiskScanResult result;
    result.tree = std::move(tree);
    ExtensionTotals totals;
    const ScanCounts counts = count_scan_tree(result.tree, totals);
    result.files = counts.files;
    result.folders = counts.folders;
    result.extensions = collect_extension_totals(totals);
    return result;
}

}  // namespace

void ScanListingBuilder::add_file(std::string_view name, uint64_t size) {
    files_.push_back(
        {size, static_cast<uint32_t>(file_names_.size()), static_cast<uint32_t>(name.size())});
    file_names_ += name;
    if (files_.size() >= kListingFileBatch) cap_files();
}

void ScanListingBuilder::add_folder(std::string_view name) {
    folders_.push_back(
        {0, static_cast<uint32_t>(folder_names_.size()), static_cast<uint32_t>(name.size())});
    folder_names_ += name;
}

void ScanListingBuilder::drop_folders() {
    folders_.clear();
    folder_names_.clear();
}

// Keeps the 60 largest files (equal sizes in listing order: files kept earlier were listed
// earlier) and folds the others into the rest.
void ScanListingBuilder::cap_files() {
    const auto rest = keep_largest_files(
        files_, DiskFileTies::ScanOrder, [](const ScanListingEntry& e) { return e.size; },
        [](const ScanListingEntry&) { return std::string_view(); });
    if (!rest) return;
    rest_files_ = saturating_add(rest_files_, rest->count);
    rest_bytes_ = saturating_add(rest_bytes_, rest->bytes);
    spare_names_.clear();
    for (ScanListingEntry& file : files_) {
        const std::string_view name(file_names_.data() + file.name_at, file.name_size);
        file.name_at = static_cast<uint32_t>(spare_names_.size());
        spare_names_ += name;
    }
    file_names_.swap(spare_names_);
}

ScanFolderListing ScanListingBuilder::finish(uint32_t first_folder) {
    cap_files();
    ScanFolderListing listing;
    listing.names.reserve(file_names_.size() + folder_names_.size());
    listing.names = file_names_;
    listing.names += folder_names_;
    listing.files.assign(files_.begin(), files_.end());
    listing.folders.assign(folders_.begin(), folders_.end());
    const auto folder_names_at = static_cast<uint32_t>(file_names_.size());
    for (ScanListingEntry& folder : listing.folders) folder.name_at += folder_names_at;
    listing.first_folder = first_folder;
    listing.rest_files = rest_files_;
    listing.rest_bytes = rest_bytes_;
    file_names_.clear();
    files_.clear();
    folder_names_.clear();
    folders_.clear();
    rest_files_ = 0;
    rest_bytes_ = 0;
    return listing;
}

void ScanListingMap::put(uint32_t folder, ScanFolderListing listing) {
    if (folder >= listings_.size()) {
        listings_.resize(folder + 1);
        listed_.resize(folder + 1, false);
    }
    listings_[folder] = std::move(listing);
    listed_[folder] = true;
}

ScanFolderListing ScanListingMap::take(uint32_t folder) {
    if (find(folder) == nullptr) return {};
    listed_[folder] = false;
    return std::move(listings_[folder]);
}

const ScanFolderListing* ScanListingMap::find(uint32_t folder) const {
    return folder < listings_.size() && listed_[folder] ? &listings_[folder] : nullptr;
}

DiskScanNode build_disk_tree_from_map(const ScanListingMap& map, uint32_t folder,
                                      const std::string& path, const std::string& name) {
    return rooted(listed_folder_node(map, folder, name), path);
}

DiskScanResult disk_scan_result_from_map(const ScanListingMap& map, uint32_t folder,
                                         const std::string& path, const std::string& name) {
    return counted_result(build_disk_tree_from_map(map, folder, path, name));
}

GrowingScanTree::GrowingScanTree(std::string root_path, std::string root_name)
    : root_path_(std::move(root_path)), root_name_(std::move(root_name)) {}

void GrowingScanTree::add(uint32_t folder, uint32_t parent, std::string_view relative,
                          ScanFolderListing listing) {
    if (folder >= folders_.size()) folders_.resize(folder + 1);
    Folder& f = folders_[folder];
    if (f.node || map_.find(folder) != nullptr) return;
    f.parent = parent;
    f.name = folder == 0 ? root_name_ : std::string(relative.substr(relative.rfind('/') + 1));
    for (uint32_t i = 0; i < listing.folders.size(); ++i) {
        f.pending += listing.first_folder + i > folder;
    }
    map_.put(folder, std::move(listing));
    // Builds every folder whose whole sub-tree is now listed, this one and then those above.
    while (folder < folders_.size() && folders_[folder].pending == 0 && map_.find(folder)) {
        build(folder);
        if (folder == 0) break;
        folder = folders_[folder].parent;
        if (folder < folders_.size()) --folders_[folder].pending;
    }
}

void GrowingScanTree::build(uint32_t folder) {
    const ScanFolderListing listing = map_.take(folder);
    Folder& f = folders_[folder];
    DiskScanNode node = node_from_listing(
        listing, folder, std::move(f.name), [&](uint32_t sub, std::string) -> std::optional<DiskScanNode> {
            if (sub >= folders_.size() || !folders_[sub].node) return std::nullopt;
            return std::exchange(folders_[sub].node, std::nullopt);
        });
    counts_.folders = saturating_add(counts_.folders, 1);
    for (const DiskScanNode& child : node.children) {
        if (child.is_dir) continue;
        counts_.files = saturating_add(counts_.files, 1);
        add_extension_total(totals_, child.name, child.size);
    }
    folders_[folder].node = std::move(node);
}

std::optional<DiskScanNode> GrowingScanTree::node_of(uint32_t folder, std::string name) const {
    if (folder >= folders_.size()) return std::nullopt;
    if (folders_[folder].node) return folders_[folder].node;
    const ScanFolderListing* listing = map_.find(folder);
    if (listing == nullptr) return std::nullopt;
    return node_from_listing(*listing, folder, std::move(name),
                             [&](uint32_t sub, std::string sub_name) {
                                 return node_of(sub, std::move(sub_name));
                             });
}

DiskScanResult GrowingScanTree::snapshot() const {
    std::optional<DiskScanNode> tree = node_of(0, root_name_);
    return counted_result(
        rooted(tree ? std::move(*tree) : DiskScanNode{root_name_, {}, 0, true}, root_path_));
}

DiskScanResult GrowingScanTree::finish() && {
    if (folders_.empty() || !folders_[0].node) return snapshot();
    DiskScanResult result;
    result.tree = rooted(std::move(*folders_[0].node), root_path_);
    result.files = counts_.files;
    result.folders = counts_.folders;
    result.extensions = collect_extension_totals(totals_);
    return result;
}

}  // namespace tovimar
