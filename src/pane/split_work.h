#pragma once
// A loop over a million rows split into contiguous slices on up to eight threads, so that a
// keystroke or a sort change never waits on one core walking every row.

#include <cstddef>
#include <functional>

namespace tovimar {

// Below this many items one thread is faster than several starting.
inline constexpr size_t kSplitWorkItems = 200'000;

// How many slices `run_split` makes of `count` items.
size_t split_slices(size_t count);

// Calls `slice(index, begin, end)` for each slice of [0, count), the first on the calling thread;
// returns when all are done.
void run_split(size_t count, const std::function<void(size_t, size_t, size_t)>& slice);

}  // namespace tovimar
