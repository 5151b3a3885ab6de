#pragma once
// A loop over many items split into contiguous slices on up to eight threads, so that a keystroke,
// a sort change or a query never waits on one core walking every item.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace tovimar {

// Below this many rows one thread sorts or shapes a pane faster than several starting.
inline constexpr size_t kSplitWorkItems = 200'000;

// How many slices `run_split` makes of `count` items; one below `min_items`.
size_t split_slices(size_t count, size_t min_items = kSplitWorkItems);

// Calls `slice(index, begin, end)` for each slice of [0, count), the first on the calling thread;
// returns when all are done. A slice whose thread cannot be started runs on the calling thread.
void run_split(size_t count, const std::function<void(size_t, size_t, size_t)>& slice,
               size_t min_items = kSplitWorkItems);

// Below this many items one thread sorts faster than several sorting slices and merging them.
inline constexpr size_t kSplitSortItems = 50'000;

// Sorts [first, last) as std::stable_sort does: slices sorted on several threads, then merged.
template <typename Iterator, typename Before>
void stable_sort_split(Iterator first, Iterator last, Before before,
                       size_t min_items = kSplitSortItems) {
    const auto count = static_cast<size_t>(last - first);
    std::vector<size_t> ends(split_slices(count, min_items));  // each slice's end, by slice
    run_split(
        count,
        [&](size_t slice, size_t begin, size_t end) {
            std::stable_sort(first + begin, first + end, before);
            ends[slice] = end;
        },
        min_items);
    for (size_t width = 1; width < ends.size(); width *= 2) {
        for (size_t i = width; i < ends.size(); i += 2 * width) {
            const size_t from = i > width ? ends[i - width - 1] : 0;
            const size_t to = ends[std::min(ends.size() - 1, i + width - 1)];
            std::inplace_merge(first + from, first + ends[i - 1], first + to, before);
        }
    }
}

}  // namespace tovimar
