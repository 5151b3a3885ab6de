#pragma once
// The workspace's two folder watchers, one for each slot pane of the centre that shows a local
// folder, and the upkeep cycle that keeps them and lets every pane re-check its folder.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pane/pane_watch.h"
#include "platform/dir_watch.h"
#include "workspace/center_shell.h"

namespace tovimar {

struct SlotWatcher {
    std::string folder;
    std::optional<DirWatch> watch;  // none when it could not be started
    // Started, and still watching (it ends when its folder goes away).
    bool running() const { return watch && !watch->ended(); }
    uint64_t change_count() const { return watch ? watch->change_count() : 0; }
};

struct FolderWatchers {
    std::optional<SlotWatcher> left;
    std::optional<SlotWatcher> right;
};

using DirWatchSpawner = std::function<Result<DirWatch>(const std::string& folder)>;

// Keeps a watcher on the folder of each slot pane showing a local folder (none on the right
// when both slots hold the same pane); one on another folder is replaced, dropping the old.
void keep_slot_watchers(FolderWatchers& watchers, const CenterShell& shell,
                        const DirWatchSpawner& spawn = spawn_dir_watch);

// One upkeep cycle: keeps the watchers, then runs every pane's watch tick in split-tree order.
void run_watcher_upkeep(FolderWatchers& watchers, const CenterShell& shell, uint64_t cycle,
                        const FingerprintStarter& start,
                        const DirWatchSpawner& spawn = spawn_dir_watch);

// True when no pane of the centre needs the next upkeep cycle: every local pane is watched by
// its slot's running watcher on its own folder, has seen that watcher's last change, holds a
// fingerprint and has no check or refresh on its way. Only the periodic check is then due.
bool watcher_upkeep_settled(const FolderWatchers& watchers, const CenterShell& shell);

// True when no cycle need run until something wakes the upkeep: every pane is settled or waits
// only for its fingerprint check, whose result wakes it.
bool watcher_upkeep_idle_until_woken(const FolderWatchers& watchers, const CenterShell& shell);

}  // namespace tovimar
