/*
 * A tick may start a job, the job runs compute_fingerprint, and apply_pane_fingerprint judges the
 * result. Between these steps pane.work remembers what is outstanding: the job in flight, a change
 * not yet sent and a refresh put off.
 */
#include "pane/pane_watch.h"

#include "data/app_log.h"
#include "pane/directory_fingerprint.h"
#include "pane/pane_navigation.h"
#include "pane/pane_source.h"

namespace tovimar {
namespace {

// Stores the slot watcher's count; true when it moved since the pane last looked.
bool take_change(MidColumnPanel& pane, const PaneWatchInput& input) {
    uint64_t count = 0;
    if (input.is_left_slot && input.left_running) {
        count = input.left_count;
    } else if (input.is_right_slot && input.right_running) {
        count = input.right_count;
    } else {
        return false;
    }
    const bool moved = count != pane.work.watcher_change_count;
    pane.work.watcher_change_count = count;
    return moved;
}

}  // namespace

void pane_watch_tick(MidColumnPanel& pane, const PaneWatchInput& input,
                     const FingerprintStarter& start) {
    // The count is not read during a rename, so a change made meanwhile still shows as moved on
    // the first tick afterwards.
    if (pane.rename.target) return;
    const bool changed = take_change(pane, input);
    if (!is_local_source(pane.location.source)) return;
    PaneBackgroundWork& work = pane.work;
    work.watch_change_unsent = work.watch_change_unsent || changed;
    // A watched pane with nothing outstanding is checked on cycles 10, 20 and so on; an unwatched
    // one is due on every tick.
    const bool due = !input.watched || work.watch_change_unsent || work.folder_fingerprint == 0 ||
                     work.refresh_pending || input.cycle % kWatchedCheckEvery == 0;
    // A change seen while a job is in flight stays in watch_change_unsent for a later tick.
    if (!due || !work.fingerprint_job.expired() || !start) return;
    TaskHandle job = std::make_shared<TaskToken>();
    // Only a weak handle is kept, so a job dropped without a result expires and no longer blocks
    // the next one.
    work.fingerprint_job = job;
    start({pane.id, pane.location.current_location, std::exchange(work.watch_change_unsent, false),
           std::move(job)});
}

void apply_pane_fingerprint(MidColumnPanel& pane, const FingerprintResult& result,
                            PaneClock::time_point now) {
    PaneBackgroundWork& work = pane.work;
    if (!result.job || work.fingerprint_job.lock() != result.job) return;
    work.fingerprint_job.reset();
    if (!is_local_source(pane.location.source) ||
        result.location != pane.location.current_location) {
        return;
    }
    if (pane.rename.target) {
        // Handed back, so that the tick after the rename asks again.
        work.watch_change_unsent = work.watch_change_unsent || result.changed;
        return;
    }
    // Zero means nothing is stored yet: the first value becomes the baseline without a refresh.
    if (work.folder_fingerprint == 0) {
        work.folder_fingerprint = result.fingerprint;
        return;
    }
    if (result.fingerprint == work.folder_fingerprint && !result.changed && !work.refresh_pending) {
        return;
    }
    // The old fingerprint is kept and the next tick is due. After a refresh at 0 ms, a change seen
    // at 1000 ms waits, and a result at 1500 ms passes.
    if (now - work.last_auto_refresh < kAutoRefreshSpacing) {
        work.refresh_pending = true;
        return;
    }
    work.folder_fingerprint = result.fingerprint;
    work.refresh_pending = false;
    work.last_auto_refresh = now;
    log_line("watch", "refresh " + pane.id + " " + result.location);
    refresh_pane(pane);
}

FingerprintResult compute_fingerprint(const FingerprintRequest& request) {
    return {request.pane_id, request.location, request.changed, request.job,
            location_fingerprint(request.location)};
}

}  // namespace tovimar
