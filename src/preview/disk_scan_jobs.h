#pragma once
// The background jobs of the disk-usage view: the full scan of a drive on "disk-scan-tree"
// (its NTFS file table when it can be read, else the folder walk), the size walk of one folder
// on "disk-scan-expand", and the shallow listing of a folder. Each reports over a channel that
// the view polls; the full scan's last message is always Finished.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/channel.h"
#include "platform/mounts.h"
#include "preview/disk_tree.h"

namespace tovimar {

inline constexpr int kDiskScanPollMs = 40;

struct ScanMessage {
    enum class Kind { Tree, Status, Finished };
    Kind kind = Kind::Finished;
    DiskScanResult result;  // Tree
    std::string status;     // Status: an error or "cancelled"
};

using ScanCancel = std::shared_ptr<std::atomic<bool>>;
using ScanSend = std::function<void(ScanMessage)>;

// Sends the result as Tree unless the scan was cancelled.
void deliver_scan_subtree(const std::atomic<bool>& cancel, DiskScanResult result,
                          const ScanSend& send);

// The scan thread's body on the calling thread. `root_text` trimmed of white space and then of
// trailing "/" must be a drive's mount point, else "unrecognized drive letter: {drive}".
void run_disk_scan(const std::string& root_text, const std::atomic<bool>& cancel,
                   const ScanSend& send, const MountSources& mounts = {});

// Runs `run_disk_scan` on the thread "disk-scan-tree"; the channel closes after Finished.
std::shared_ptr<Channel<ScanMessage>> start_disk_scan_thread(std::string root_text,
                                                             ScanCancel cancel);

// The size walk of `folder` on the thread "disk-scan-expand"; none when cancelled first.
std::shared_ptr<Channel<std::optional<DiskScanTree>>> start_folder_expand_thread(
    std::string folder, ScanCancel cancel);

// The first level of `folder` (sizes 0) read on a worker, so a slow mount never stalls the UI.
std::shared_ptr<Channel<std::optional<DiskScanTree>>> start_shallow_listing_thread(
    std::string folder);

}  // namespace tovimar
