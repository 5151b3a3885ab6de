/*
 * Cuts a range into equal steps, hands all but slice 0 to named threads and joins them before
 * returning, which is what lets them borrow `run` by reference.
 */
#include "platform/split_work.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/threads.h"

namespace tovimar {

size_t split_slices(size_t count, size_t min_items) {
    if (count < min_items) return 1;
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

void run_split(size_t count, const std::function<void(size_t, size_t, size_t)>& slice,
               size_t min_items) {
    const size_t slices = split_slices(count, min_items);
    // Rounded up: 10 items in 4 slices give a step of 3, so the last slice is [9, 10); the min
    // calls keep it inside the range.
    const size_t step = (count + slices - 1) / slices;
    const auto run = [&](size_t index) {
        const size_t begin = std::min(count, index * step);
        slice(index, begin, std::min(count, begin + step));
    };
    std::vector<std::thread> threads;
    for (size_t index = 1; index < slices; ++index) {
        try {
            threads.push_back(spawn_named_thread("split-work", [&run, index] { run(index); }));
        } catch (const std::system_error&) {
            run(index);
        }
    }
    run(0);
    for (std::thread& thread : threads) thread.join();
}

}  // namespace tovimar
