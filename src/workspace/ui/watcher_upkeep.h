#pragma once
// The workspace's watcher upkeep task: the first cycle 500 ms after it starts, then 700 ms after
// each cycle (a 200 ms and a 500 ms wait) while a pane waits for one, the cycle count starting at
// 1. Once every pane is watched and up to date, or waits only for its fingerprint, it sleeps until
// a watcher's change, a refresh, a fingerprint's result or the periodic check wakes it. It holds the two slot watchers and the fingerprint worker; the
// fingerprints that arrive are handed to their panes on the UI thread. It ends with the
// workspace.

namespace tovimar {

class StoryWorkspace;

inline constexpr int kUpkeepFirstDelayMs = 500;
inline constexpr int kUpkeepCycleMs = 700;

void start_watcher_upkeep(StoryWorkspace& workspace);

}  // namespace tovimar
