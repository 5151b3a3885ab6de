/*
 * Narrows the mount list to the drives worth indexing, dropping remote mounts first and then those
 * not on fixed storage, and tests what is left for NTFS.
 */
#include "search/index_volumes.h"

#include "platform/block_devices.h"
#include "platform/ntfs_source.h"

namespace tovimar {

std::vector<VolumeToIndex> list_index_volumes(const IndexDiscovery& discovery) {
    std::vector<VolumeToIndex> volumes;
    for (const DriveMount& drive : list_drive_mounts(discovery.mounts)) {
        if (drive.remote) continue;
        // "/" is exempt, so a root file system without a fixed device behind it is still listed.
        if (drive.mount_point != "/" && !is_fixed_source(drive.source, discovery.sysfs_root)) {
            continue;
        }
        bool ntfs =
            may_be_ntfs_mount(drive.fs_type, drive.source) && has_ntfs_boot_sector(drive.source);
        volumes.push_back({drive.mount_point, drive.source, ntfs});
    }
    return volumes;
}

}  // namespace tovimar
