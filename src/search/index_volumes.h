#pragma once
// The volumes the name index covers: local, fixed drives ("/" always, and first), each marked
// NTFS when its storage holds an NTFS file system.

#include <string>
#include <vector>

#include "platform/mounts.h"
#include "search/volume_loader.h"

namespace tovimar {

struct IndexDiscovery {
    MountSources mounts;
    std::string sysfs_root = "/sys";
};

std::vector<VolumeToIndex> list_index_volumes(const IndexDiscovery& discovery = {});

}  // namespace tovimar
