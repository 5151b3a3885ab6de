#pragma once
// Size trees read by walking folders: one folder's listing, the parallel walk of a whole drive
// with snapshots while it runs, and the bounded size walk of one folder. Links are never
// followed and other mounted file systems never entered; sizes are the disk blocks files take
// (as du counts them, so a sparse file counts what it really uses), their apparent sizes kept
// beside; a file with several names counts once, at the first name a walk meets.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "preview/disk_tree_listings.h"

namespace tovimar {

// The folder's entries in listing order: files with their sizes (60 largest kept, the rest
// counted) and sub-folders numbered from `first_folder`. An unreadable folder gives an empty
// listing.
ScanFolderListing list_scan_folder(const std::string& folder, uint32_t first_folder);

inline constexpr int kDriveWalkWorkers = 8;
inline constexpr int kSnapshotIntervalMs = 250;

// Walks the drive mounted at `mount_point` with eight workers. `snapshot` gets the tree of what
// was listed so far right after the root is listed, then at most every 250 ms (less often while
// building one would take over a fifth of the time), and a last time with the final tree once
// every worker has ended. Once `cancel` is set the remaining folders are skipped.
void walk_drive_folders(const std::string& mount_point, const std::atomic<bool>& cancel,
                        const std::function<void(DiskScanResult)>& snapshot);

inline constexpr uint64_t kSizeWalkEntryCap = 400000;
inline constexpr size_t kSizeWalkKeep = 300;
inline constexpr size_t kSizeWalkMaxChildren = 400;

// The sizes below `folder`: every entry counts against `entries`, shared by the whole walk;
// once it reaches `entry_cap` reading stops and the totals stay partial. A folder of more than
// 400 entries keeps its 300 largest and one "<folder>__others__" node for the rest. Folders
// deeper than 256 levels are not entered.
DiskScanTree scan_folder_size_tree(const std::string& folder, uint64_t& entries,
                                   uint64_t entry_cap = kSizeWalkEntryCap);

}  // namespace tovimar
