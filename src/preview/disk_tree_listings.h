#pragma once
// The listings a folder walk gathers, one per folder with names kept once under their folder,
// and the size tree built from them.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "preview/disk_tree.h"

namespace tovimar {

// One entry of a folder listing: where its name lies in the listing's `names`, and a file's
// size.
struct ScanListingEntry {
    uint64_t size = 0;  // allocated bytes
    uint64_t apparent = 0;
    uint32_t name_at = 0;
    uint32_t name_size = 0;
};

// One folder as a walk lists it: at most 60 files (the largest, equal sizes in listing order),
// the others only counted and summed. Names are held once, here, not as paths; the sub-folders
// are numbered `first_folder`, `first_folder` + 1, … in their order.
struct ScanFolderListing {
    std::string names;
    std::vector<ScanListingEntry> files;
    std::vector<ScanListingEntry> folders;
    uint32_t first_folder = 0;
    uint64_t rest_files = 0;
    uint64_t rest_bytes = 0;  // saturating
    uint64_t rest_apparent = 0;

    std::string_view name_of(const ScanListingEntry& entry) const {
        return std::string_view(names).substr(entry.name_at, entry.name_size);
    }
};

// Gathers one folder's entries as they are read, keeping memory bounded however many files it
// has; reused from folder to folder so reading allocates nothing per entry.
class ScanListingBuilder {
public:
    // `size`: the bytes it takes on disk; `apparent`: the bytes it holds, 0 when not known.
    void add_file(std::string_view name, uint64_t size, uint64_t apparent = 0);
    void add_folder(std::string_view name);
    // The listing, its sub-folders numbered from `first_folder`; the builder starts over.
    ScanFolderListing finish(uint32_t first_folder);
    size_t folder_count() const { return folders_.size(); }
    void drop_folders();

private:
    void cap_files();

    std::string file_names_;
    std::string spare_names_;
    std::vector<ScanListingEntry> files_;
    std::string folder_names_;
    std::vector<ScanListingEntry> folders_;
    uint64_t rest_files_ = 0;
    uint64_t rest_bytes_ = 0;
    uint64_t rest_apparent_ = 0;
};

// Listings by folder number, 0 the walk's root; the walk's caller owns it. Sub-folders are
// numbered above their folder (a listing that breaks this has those sub-folders left out). A
// listing taken leaves nothing behind.
class ScanListingMap {
public:
    void put(uint32_t folder, ScanFolderListing listing);
    const ScanFolderListing* find(uint32_t folder) const;
    // The listing, no longer listed here (an empty one when it was not).
    ScanFolderListing take(uint32_t folder);

private:
    std::unordered_map<uint32_t, ScanFolderListing> listings_;
};

// The tree below folder number `folder`, at `path`, from the listings; folders not yet listed
// are left out (a missing root is an empty folder).
DiskScanTree build_disk_tree_from_map(const ScanListingMap& map, uint32_t folder,
                                      const std::string& path, const std::string& name);

// That tree with its counts and totals (elapsed time left 0).
DiskScanResult disk_scan_result_from_map(const ScanListingMap& map, uint32_t folder,
                                         const std::string& path, const std::string& name);

// A walk's listings as they arrive, built into the tree in place: a listed folder's node holds
// its files at once and a named, empty node for each sub-folder, which that sub-folder's listing
// fills in; once a folder's whole sub-tree is listed its children are sorted and summed. A listing
// is dropped as soon as it is taken in, so the final tree is ready, and nothing else is held, when
// the last listing arrives. A snapshot shares the complete folders' children with the growing
// tree, and each incomplete folder that did not change since the last snapshot with that one.
class GrowingScanTree {
public:
    // The root (folder 0) at `root_path`, which ends in "/".
    GrowingScanTree(std::string root_path, std::string root_name);
    GrowingScanTree(const GrowingScanTree&) = delete;  // its folders point into its tree
    GrowingScanTree& operator=(const GrowingScanTree&) = delete;

    // The listing of folder `folder`, found in folder `parent` (0 for the root). A folder added
    // twice keeps its first listing; one that comes before its folder's waits for it.
    void add(uint32_t folder, uint32_t parent, ScanFolderListing listing);

    // The tree of what is listed so far, with its counts and totals.
    DiskScanResult snapshot();
    // The final tree; with every folder listed it is handed over without being built again.
    DiskScanResult finish() &&;

private:
    enum class State : uint8_t { Unlisted, Waiting, Listed, Complete };
    struct Folder {
        DiskScanNode* subs = nullptr;  // while listed: the node of sub-folder `first_sub`
        uint32_t first_sub = 0;
        uint32_t sub_count = 0;
        uint32_t pending = 0;  // sub-folders not yet complete
        uint32_t parent = 0;
        State state = State::Unlisted;
        bool changed = true;  // since the last snapshot; a changed folder's folders changed too
    };
    struct Arrival {
        uint32_t folder = 0;
        uint32_t parent = 0;
        ScanFolderListing listing;
    };
    void take_in(Arrival arrival);
    void complete(uint32_t folder);
    void mark_changed(uint32_t folder);
    DiskScanNode snapshot_of(uint32_t folder, const DiskScanNode& node);

    std::string root_path_;
    DiskScanNode root_;
    std::vector<Folder> folders_;
    std::unordered_multimap<uint32_t, Arrival> waiting_;  // by parent, not yet listed itself
    std::unordered_map<uint32_t, DiskScanNode> shown_;     // incomplete folders in the last snapshot
    ExtensionTotals totals_;  // of the folders taken in
    ScanCounts counts_;
};

}  // namespace tovimar
