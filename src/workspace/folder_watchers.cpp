#include "workspace/folder_watchers.h"

#include "pane/pane_source.h"

namespace tovimar {
namespace {

void keep_watcher(std::optional<SlotWatcher>& watcher, const PanePtr& pane,
                  const DirWatchSpawner& spawn) {
    if (!pane || !is_local_source(pane->location.source)) {
        watcher.reset();
        return;
    }
    const std::string& folder = pane->location.current_location;
    if (watcher && watcher->folder == folder) return;
    watcher.reset();  // the old thread stops before the new one starts
    Result<DirWatch> started = spawn(folder);
    watcher = SlotWatcher{
        folder, started ? std::optional<DirWatch>(std::move(started).value()) : std::nullopt};
}

bool running(const std::optional<SlotWatcher>& watcher) { return watcher && watcher->running(); }

uint64_t count(const std::optional<SlotWatcher>& watcher) {
    return watcher ? watcher->change_count() : 0;
}

}  // namespace

void keep_slot_watchers(FolderWatchers& watchers, const CenterShell& shell,
                        const DirWatchSpawner& spawn) {
    keep_watcher(watchers.left, shell.left_slot, spawn);
    if (shell.right_slot == shell.left_slot) {
        watchers.right.reset();
    } else {
        keep_watcher(watchers.right, shell.right_slot, spawn);
    }
}

void run_watcher_upkeep(FolderWatchers& watchers, const CenterShell& shell, uint64_t cycle,
                        const FingerprintStarter& start, const DirWatchSpawner& spawn) {
    keep_slot_watchers(watchers, shell, spawn);
    PaneWatchInput input;
    input.left_running = running(watchers.left);
    input.left_count = count(watchers.left);
    input.right_running = running(watchers.right);
    input.right_count = count(watchers.right);
    input.cycle = cycle;
    for (const PanePtr& pane : shell.pane_entities_in_tree_order()) {
        input.is_left_slot = pane == shell.left_slot;
        input.is_right_slot = pane == shell.right_slot;
        input.watched = (input.is_left_slot && input.left_running) ||
                        (input.is_right_slot && input.right_running);
        pane_watch_tick(*pane, input, start);
    }
}

namespace {

// Whether every local pane is watched on its own folder, has seen its watcher's last change and
// has its fingerprint with no refresh waiting; a check on its way counts unless `check_may_run`.
bool panes_settled(const FolderWatchers& watchers, const CenterShell& shell, bool check_may_run) {
    const auto watching = [](const std::optional<SlotWatcher>& watcher, const MidColumnPanel& pane)
        -> const SlotWatcher* {
        if (!running(watcher) || watcher->folder != pane.location.current_location) return nullptr;
        return &*watcher;
    };
    for (const PanePtr& pane : shell.pane_entities_in_tree_order()) {
        if (!is_local_source(pane->location.source)) continue;
        const SlotWatcher* watcher = pane == shell.left_slot    ? watching(watchers.left, *pane)
                                     : pane == shell.right_slot ? watching(watchers.right, *pane)
                                                                : nullptr;
        const PaneBackgroundWork& work = pane->work;
        const bool checking = !work.fingerprint_job.expired();
        if (checking && check_may_run) continue;
        if (!watcher || watcher->change_count() != work.watcher_change_count ||
            work.watch_change_unsent || work.folder_fingerprint == 0 || work.refresh_pending ||
            checking) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool watcher_upkeep_settled(const FolderWatchers& watchers, const CenterShell& shell) {
    return panes_settled(watchers, shell, false);
}

bool watcher_upkeep_idle_until_woken(const FolderWatchers& watchers, const CenterShell& shell) {
    return panes_settled(watchers, shell, true);
}

}  // namespace tovimar
