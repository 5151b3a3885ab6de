#pragma once
// A loop over many items split into contiguous slices on up to eight threads, so that a keystroke,
// a sort change or a query never waits on one core walking every item.

#include <cstddef>
#include <functional>

namespace tovimar {

// Below this many rows one thread sorts or shapes a pane faster than several starting.
inline constexpr size_t kSplitWorkItems = 200'000;

// How many slices `run_split` makes of `count` items; one below `min_items`.
size_t split_slices(size_t count, size_t min_items = kSplitWorkItems);

// Calls `slice(index, begin, end)` for each slice of [0, count), the first on the calling thread;
// returns when all are done. A slice whose thread cannot be started runs on the calling thread.
void run_split(size_t count, const std::function<void(size_t, size_t, size_t)>& slice,
               size_t min_items = kSplitWorkItems);

}  // namespace tovimar
