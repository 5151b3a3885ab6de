#pragma once
// The one-time build of the name index: every indexed volume loaded on its own thread, the
// result installed under the write lock, then one change watcher per volume.

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "search/volume_index.h"
#include "search/volume_loader.h"

namespace tovimar {

struct IndexBuildHooks {
    std::function<std::vector<VolumeToIndex>()> volumes;  // default: list_index_volumes
    std::function<std::optional<IndexedVolume>(const VolumeToIndex&, const std::atomic<bool>&)>
        load;                               // default: load_volume_index
    std::function<void(int)> exit_process;  // default: end the process with that code
    std::function<void(SharedIndex&, size_t)> start_watcher;  // default: thread "usn-watch-{i}"
};

// Fills `index`, clears its building flag and starts the watchers. A loader that fails or
// throws leaves its volume out; with nothing indexed the process ends with code 3.
void build_volume_index(SharedIndex& index, const std::atomic<bool>& cancel,
                        const IndexBuildHooks& hooks = {});

}  // namespace tovimar
