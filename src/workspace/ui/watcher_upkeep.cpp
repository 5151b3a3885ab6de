#include "workspace/ui/watcher_upkeep.h"

#include <QPointer>
#include <QTimer>

#include "pane/fingerprint_worker.h"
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
        results_timer_.setInterval(kFingerprintPollMs);
        connect(&results_timer_, &QTimer::timeout, this, &WatcherUpkeep::take_results);
    }

private:
    void run_cycle() {
        if (!workspace_ || !workspace_->view() || !workspace_->view()->window()) return;
        cycle_ += 1;
        workspace_->update_local([this](WorkspaceState& state) {
            run_watcher_upkeep(watchers_, *state.center_shell, cycle_,
                               [this](FingerprintRequest request) {
                                   worker_.submit(std::move(request));
                                   in_flight_ += 1;
                                   results_timer_.start();
                               });
        });
        cycle_timer_.start(kUpkeepCycleMs);
    }

    void take_results() {
        std::vector<FingerprintResult> results = worker_.results().drain();
        if (results.empty()) return;
        in_flight_ -= std::min<size_t>(in_flight_, results.size());
        if (in_flight_ == 0) results_timer_.stop();
        workspace_->update_local([&](WorkspaceState& state) {
            for (const FingerprintResult& result : results) {
                if (const PanePtr pane = state.center_shell->pane_entity_by_id(result.pane_id)) {
                    apply_pane_fingerprint(*pane, result, PaneClock::now());
                }
            }
        });
    }

    QPointer<StoryWorkspace> workspace_;
    FolderWatchers watchers_;
    FingerprintWorker worker_;
    QTimer cycle_timer_;
    QTimer results_timer_;
    uint64_t cycle_ = 0;
    size_t in_flight_ = 0;
};

}  // namespace

void start_watcher_upkeep(StoryWorkspace& workspace) { new WatcherUpkeep(workspace); }

}  // namespace tovimar
