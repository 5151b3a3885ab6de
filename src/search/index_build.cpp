/*
 * Loads all volumes in parallel, gathers the successful ones into one state, publishes it and
 * starts a watcher for each. The calling thread waits for every loader, so the build blocks until
 * the slowest is done.
 */
#include "search/index_build.h"

#include <unistd.h>

#include <mutex>
#include <thread>

#include "data/app_log.h"
#include "platform/threads.h"
#include "search/index_volumes.h"
#include "search/volume_watcher.h"

namespace tovimar {
namespace {

void start_detached_watcher(SharedIndex& index, size_t volume) {
    // Static because the detached thread may outlive this call; the index is captured by reference
    // and must outlive the thread too.
    static const std::atomic<bool> never{false};
    try {
        spawn_named_thread("usn-watch-" + std::to_string(volume), [&index, volume] {
            watch_volume_changes(index, volume, never);
        }).detach();
    } catch (const std::system_error&) {
        // a watcher that cannot start leaves its volume at its build-time picture
    }
}

}  // namespace

void build_volume_index(SharedIndex& index, const std::atomic<bool>& cancel,
                        const IndexBuildHooks& hooks) {
    const auto targets = hooks.volumes ? hooks.volumes() : list_index_volumes();
    const auto& load = hooks.load ? hooks.load : load_volume_index;
    // Sized up front, so each loader writes only its own slot and needs no lock.
    std::vector<std::optional<IndexedVolume>> loaded(targets.size());
    {
        std::vector<std::thread> loaders;
        for (size_t i = 0; i < targets.size(); ++i) {
            try {
                loaders.emplace_back([&, i] {
                    // An exception leaving a thread's function would terminate the process.
                    try {
                        loaded[i] = load(targets[i], cancel);
                    } catch (...) {
                        loaded[i].reset();  // a loader that ends abnormally counts as failed
                    }
                });
            } catch (const std::system_error&) {
                // a loader that cannot start counts as failed
            }
        }
        for (std::thread& t : loaders) t.join();
    }
    IndexState state;
    for (auto& volume : loaded) {
        if (!volume) continue;
        // Counted before the move below empties the volume.
        state.total_in_use += volume->in_use_count();
        state.volumes.push_back(std::move(*volume));
    }
    if (state.volumes.empty() || state.total_in_use == 0) {
        index.building.store(false);
        // A hook may return, in which case no state is installed and no watcher starts.
        if (hooks.exit_process) {
            hooks.exit_process(3);
        } else {
            log_line("app", "nothing could be indexed");
            ::_exit(3);
        }
        return;
    }
    // Taken before the state is moved away. Watcher numbers are positions in the installed list:
    // if the second of three volumes failed, the third becomes 1.
    const size_t count = state.volumes.size();
    {
        std::unique_lock lock(index.lock);
        index.state = std::move(state);
    }
    // Cleared only after the install, so whoever sees the flag down finds the state in place.
    index.building.store(false);
    for (size_t i = 0; i < count; ++i) {
        if (hooks.start_watcher) {
            hooks.start_watcher(index, i);
        } else {
            start_detached_watcher(index, i);
        }
    }
}

}  // namespace tovimar
