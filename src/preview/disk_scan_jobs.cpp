/*
 * Runs the disk view's slow reads on worker threads and passes their results back through
 * channels. A full scan first resolves the typed root to a mounted drive, then tries the NTFS file
 * table, and falls back to walking folders when the drive is not NTFS or its table cannot be read.
 * Trees from both ways go through one cancel check before they are sent. The cancel flag is shared
 * with the caller, who sets it to stop a scan.
 */
#include "preview/disk_scan_jobs.h"

#include <chrono>

#include "data/translation.h"
#include "data/utf8.h"
#include "data/worker_read.h"
#include "platform/ntfs_source.h"
#include "platform/threads.h"
#include "preview/disk_tree_walk.h"
#include "preview/ntfs_reader.h"
#include "preview/size_tree.h"

namespace tovimar {
namespace {

// Finds the mounted drive whose mount point equals the cleaned text exactly; a folder below a
// mount point does not match. " /mnt/data// " becomes "/mnt/data", while "/" loses its only slash
// and is put back as "/".
std::optional<DriveMount> drive_of_root(const std::string& root_text, const MountSources& mounts) {
    std::string_view text = trim_white_space(root_text);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    const std::string mount_point = text.empty() ? "/" : std::string(text);
    for (DriveMount& drive : list_drive_mounts(mounts)) {
        if (drive.mount_point == mount_point) return std::move(drive);
    }
    return std::nullopt;
}

// The order matters: the boot sector is read from the device only after the mount's own data shows
// a local drive that may be NTFS.
bool is_ntfs_drive(const DriveMount& drive) {
    return !drive.remote && may_be_ntfs_mount(drive.fs_type, drive.source) &&
           has_ntfs_boot_sector(drive.source);
}

ScanMessage status_message(std::string text) {
    return {ScanMessage::Kind::Status, {}, std::move(text)};
}

}  // namespace

void deliver_scan_subtree(const std::atomic<bool>& cancel, DiskScanResult result,
                          const ScanSend& send) {
    if (cancel.load()) return;
    send({ScanMessage::Kind::Tree, std::move(result), {}});
}

void run_disk_scan(const std::string& root_text, const std::atomic<bool>& cancel,
                   const ScanSend& send, const MountSources& mounts) {
    const ScanMessage finished{ScanMessage::Kind::Finished, {}, {}};
    const std::optional<DriveMount> drive = drive_of_root(root_text, mounts);
    if (!drive) {
        send(status_message(tr_named("unrecognized drive letter: {drive}", {{"drive", root_text}})));
        return send(finished);
    }
    if (cancel.load()) {
        send(status_message(tr("cancelled")));
        return send(finished);
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto elapsed_ms = [&] {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    };
    if (is_ntfs_drive(*drive)) {
        auto table = read_ntfs_file_table({drive->source, drive->mount_point}, cancel);
        if (table) {
            DiskScanResult result = build_disk_tree_from_records(table->records, drive->mount_point);
            // Taken after the tree is built, so the time covers both reading the table and
            // building.
            result.elapsed_ms = elapsed_ms();
            deliver_scan_subtree(cancel, std::move(result), send);
            return send(finished);
        }
        // The reader's "cancelled" is matched untranslated and translated only for display. Any
        // other error ends the scan only if the flag is set; otherwise control drops to the folder
        // walk below.
        if (table.error().message == "cancelled" || cancel.load()) {
            send(status_message(table.error().message == "cancelled" ? tr("cancelled")
                                                                     : table.error().message));
            return send(finished);
        }
    }
    walk_drive_folders(drive->mount_point, cancel, [&](DiskScanResult result) {
        result.elapsed_ms = elapsed_ms();
        deliver_scan_subtree(cancel, std::move(result), send);
    });
    send(finished);
}

// The thread is detached, so it holds its own references to the channel and the cancel flag, and
// both outlive a view that drops them.
std::shared_ptr<Channel<ScanMessage>> start_disk_scan_thread(std::string root_text,
                                                             ScanCancel cancel) {
    auto channel = std::make_shared<Channel<ScanMessage>>();
    spawn_named_thread("disk-scan-tree", [channel, root_text = std::move(root_text), cancel] {
        run_disk_scan(root_text, *cancel, [&](ScanMessage m) { channel->send(std::move(m)); });
        channel->close();
    }).detach();
    return channel;
}

// The flag is read once, before the walk starts. A cancel that comes later does not stop it, so
// the caller may still receive a tree.
std::shared_ptr<Channel<std::optional<DiskScanTree>>> start_folder_expand_thread(
    std::string folder, ScanCancel cancel) {
    return read_on_worker<std::optional<DiskScanTree>>(
        "disk-scan-expand", [folder = std::move(folder), cancel]() -> std::optional<DiskScanTree> {
            if (cancel->load()) return std::nullopt;
            uint64_t entries = 0;
            return scan_folder_size_tree(folder, entries);
        });
}

std::shared_ptr<Channel<std::optional<DiskScanTree>>> start_shallow_listing_thread(
    std::string folder) {
    return read_on_worker<std::optional<DiskScanTree>>(
        "disk-scan-list", [folder = std::move(folder)]() -> std::optional<DiskScanTree> {
            return scan_tree_root_node(folder);
        });
}

}  // namespace tovimar
