/*
 * Cuts a range into steps of one size and runs slice 0 on the caller while the others run on
 * threads.
 */
#include "pane/split_work.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/threads.h"

namespace tovimar {

size_t split_slices(size_t count) {
    if (count < kSplitWorkItems) return 1;
    // The system may report 0 cores when it cannot tell; the clamp makes that one slice.
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

void run_split(size_t count, const std::function<void(size_t, size_t, size_t)>& slice) {
    const size_t slices = split_slices(count);
    // Rounded up so that no item is left over: 200,001 items in 8 slices give steps of 25,001 and
    // a last slice of 24,994.
    const size_t step = (count + slices - 1) / slices;
    const auto run = [&](size_t index) {
        const size_t begin = std::min(count, index * step);
        slice(index, begin, std::min(count, begin + step));
    };
    std::vector<std::thread> threads;
    for (size_t index = 1; index < slices; ++index) {
        threads.push_back(spawn_named_thread("pane-split", [&run, index] { run(index); }));
    }
    run(0);
    // The threads use `run` and `slice` by reference, so they must end before this returns.
    for (std::thread& thread : threads) thread.join();
}

}  // namespace tovimar
