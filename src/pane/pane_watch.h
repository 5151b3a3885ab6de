#pragma once
// A pane's step of the workspace's watcher upkeep: it decides from its slot watcher's change
// count, its stored fingerprint and the cycle number whether to fingerprint its folder, and from
// the fingerprint whether to read the folder again, at most once per 1.5 s. The fingerprint is
// computed by a job off the UI thread; the decision is taken when its value arrives.

#include <chrono>
#include <cstdint>
#include <functional>

#include "pane/mid_column_panel.h"

namespace tovimar {

inline constexpr std::chrono::milliseconds kAutoRefreshSpacing{1500};
inline constexpr uint64_t kWatchedCheckEvery = 10;  // cycles

// What the upkeep tells each pane.
struct PaneWatchInput {
    bool is_left_slot = false;
    bool left_running = false;
    uint64_t left_count = 0;
    bool is_right_slot = false;
    bool right_running = false;
    uint64_t right_count = 0;
    bool watched = false;  // the watcher of the pane's own slot runs
    uint64_t cycle = 0;    // 1 on the first run
};

using FingerprintStarter = std::function<void(FingerprintRequest)>;

// Asks `start` for a fingerprint when one is due and none is in flight for the pane.
void pane_watch_tick(MidColumnPanel& pane, const PaneWatchInput& input,
                     const FingerprintStarter& start);

// The value of the pane's fingerprint job: stored on first sight, else compared, and the folder
// read again when it changed. Dropped when the pane has moved on or the job is not its own.
void apply_pane_fingerprint(MidColumnPanel& pane, const FingerprintResult& result,
                            PaneClock::time_point now);

// Runs a request: the combined fingerprint of its location.
FingerprintResult compute_fingerprint(const FingerprintRequest& request);

}  // namespace tovimar
