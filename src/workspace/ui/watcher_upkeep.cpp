/*
 * Keeps the panes' folder watchers and fingerprints up to date from one single-shot timer. Each
 * cycle first hands finished fingerprints to their panes, then lets `run_watcher_upkeep` work on
 * the watchers and submit new fingerprint requests, and rearms the timer only while a pane still
 * needs a cycle. Folder changes, refreshes, arriving results and the periodic check can start it
 * again. The state is changed through `update_local`, not `update`, because a refresh wakes the
 * upkeep and each cycle would then cause the next.
 */
#include "workspace/ui/watcher_upkeep.h"

#include <QPointer>
#include <QTimer>

#include "data/ui_wake.h"
#include "kit/periodic_check.h"
#include "kit/ui_wake_relay.h"
#include "pane/fingerprint_worker.h"
#include "platform/dir_watch.h"
#include "workspace/folder_watchers.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

class WatcherUpkeep : public QObject {
public:
    explicit WatcherUpkeep(StoryWorkspace& workspace)
        : QObject(&workspace), workspace_(&workspace) {
        cycle_timer_.setSingleShot(true);
        connect(&cycle_timer_, &QTimer::timeout, this, &WatcherUpkeep::run_cycle);
        cycle_timer_.start(kUpkeepFirstDelayMs);
        connect(&UiWakeRelay::instance(), &UiWakeRelay::woken, this, [this](UiWakeTopic topic) {
            if (topic == UiWakeTopic::folders) pace_up();
            if (topic == UiWakeTopic::fingerprints) take_results();
        });
        connect(&workspace, &StoryWorkspace::refreshed, this, &WatcherUpkeep::pace_up);
        // A settled upkeep has only the watched folders' fallback check left.
        on_periodic_check(this, [this] {
            if (cycle_timer_.isActive()) return;
            // Jumps to the next multiple of kWatchedCheckEvery, so the fallback check is due in
            // this cycle: were it 10, cycle 23 would go to 30 and cycle 30 to 40.
            next_cycle_ = (cycle_ / kWatchedCheckEvery + 1) * kWatchedCheckEvery;
            run_cycle();
        });
    }

private:
    void run_cycle() {
        if (!workspace_ || !workspace_->view() || !workspace_->view()->window()) return;
        // Results that came while a later request ran have not woken the window yet.
        apply_results();
        cycle_ = next_cycle_;
        workspace_->update_local([&](WorkspaceState& state) {
            run_watcher_upkeep(
                watchers_, *state.center_shell, cycle_,
                [this](FingerprintRequest request) {
                    worker_.submit(std::move(request));
                },
                spawn_folder_watch);
        });
        next_cycle_ = cycle_ + 1;
        cycle_if_needed();
    }

    // While every pane is watched and up to date the upkeep sleeps until a change, a refresh, a
    // fingerprint's result or the periodic check wakes it.
    void cycle_if_needed() {
        if (cycle_timer_.isActive()) return;
        if (!watcher_upkeep_idle_until_woken(watchers_, *workspace_->state().center_shell)) {
            cycle_timer_.start(kUpkeepCycleMs);
        }
    }

    void pace_up() {
        // A cycle due within 700 ms keeps its time; restarting the timer on every refresh could
        // put it off for ever.
        if (cycle_timer_.isActive() && cycle_timer_.remainingTime() <= kUpkeepCycleMs) return;
        next_cycle_ = cycle_ + 1;
        cycle_timer_.start(kUpkeepCycleMs);
    }

    static Result<DirWatch> spawn_folder_watch(const std::string& folder) {
        return spawn_waking_dir_watch(folder, [] { wake_ui(UiWakeTopic::folders); });
    }

    void take_results() {
        // An empty drain means an earlier cycle already took the results, so there is nothing new
        // to decide.
        if (apply_results()) cycle_if_needed();
    }

    // False when no result was waiting.
    bool apply_results() {
        std::vector<FingerprintResult> results = worker_.results().drain();
        if (results.empty() || !workspace_) return false;
        workspace_->update_local([&](WorkspaceState& state) {
            for (const FingerprintResult& result : results) {
                // The pane may have closed while its fingerprint was computed; the result is then
                // dropped.
                if (const PanePtr pane = state.center_shell->pane_entity_by_id(result.pane_id)) {
                    apply_pane_fingerprint(*pane, result, PaneClock::now());
                }
            }
        });
        return true;
    }

    QPointer<StoryWorkspace> workspace_;
    FolderWatchers watchers_;
    FingerprintWorker worker_;
    QTimer cycle_timer_;
    uint64_t cycle_ = 0;
    uint64_t next_cycle_ = 1;
};

}  // namespace

void start_watcher_upkeep(StoryWorkspace& workspace) { new WatcherUpkeep(workspace); }

}  // namespace tovimar
