#include "preview/disk_tree_listings.h"

#include <algorithm>

#include "data/orderings.h"

namespace tovimar {
namespace {

// A listing gathers files up to this many before keeping only the largest, so a folder of a
// million files never holds them all.
constexpr size_t kListingFileBatch = 4096;

const auto node_size = [](const DiskScanNode& n) { return n.size; };
const auto node_name = [](const DiskScanNode& n) -> std::string_view { return n.name; };

// A sub-folder is numbered above its folder, so a bad number cannot make a cycle.
bool is_listed_sub_folder(const ScanListingMap& map, uint32_t folder, uint32_t sub) {
    return sub > folder && map.find(sub) != nullptr;
}

DiskScanNode listed_folder_node(const ScanListingMap& map, uint32_t number, std::string path,
                                std::string name) {
    DiskScanNode node{std::move(name), std::move(path), {}, 0, true};
    const ScanFolderListing* listing = map.find(number);
    if (listing == nullptr) return node;
    size_t listed_folders = 0;
    for (uint32_t i = 0; i < listing->folders.size(); ++i) {
        listed_folders += is_listed_sub_folder(map, number, listing->first_folder + i);
    }
    node.children.reserve(listing->files.size() + (listing->rest_files > 0) + listed_folders);
    for (const ScanListingEntry& file : listing->files) {
        const std::string_view file_name = listing->name_of(file);
        node.children.push_back(
            {std::string(file_name), join_scan_path(node.path, file_name), {}, file.size, false});
    }
    if (listing->rest_files > 0) {
        node.children.push_back({collapsed_files_name(listing->rest_files),
                                 join_scan_path(node.path, "__files__"),
                                 {},
                                 listing->rest_bytes,
                                 false});
    }
    for (uint32_t i = 0; i < listing->folders.size(); ++i) {
        const uint32_t sub = listing->first_folder + i;
        if (!is_listed_sub_folder(map, number, sub)) continue;
        const std::string_view sub_name = listing->name_of(listing->folders[i]);
        node.children.push_back(listed_folder_node(map, sub, join_scan_path(node.path, sub_name),
                                                   std::string(sub_name)));
    }
    sort_disk_children(node.children, node_size, node_name);
    for (const auto& c : node.children) node.size = saturating_add(node.size, c.size);
    return node;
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

const ScanFolderListing* ScanListingMap::find(uint32_t folder) const {
    return folder < listings_.size() && listed_[folder] ? &listings_[folder] : nullptr;
}

DiskScanNode build_disk_tree_from_map(const ScanListingMap& map, uint32_t folder,
                                      const std::string& path, const std::string& name) {
    return listed_folder_node(map, folder, path, name);
}

DiskScanResult disk_scan_result_from_map(const ScanListingMap& map, uint32_t folder,
                                         const std::string& path, const std::string& name) {
    DiskScanResult result;
    result.tree = listed_folder_node(map, folder, path, name);
    ExtensionTotals totals;
    const ScanCounts counts = count_scan_tree(result.tree, totals);
    result.files = counts.files;
    result.folders = counts.folders;
    result.extensions = collect_extension_totals(totals);
    return result;
}

}  // namespace tovimar
