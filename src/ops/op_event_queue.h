#pragma once
// The events of the operation worker waiting for the UI thread, oldest first.

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "ops/file_op.h"

namespace tovimar {

class OpEventQueue {
public:
    static constexpr size_t kMaxWaiting = 256;

    // Appends `event`; while more than kMaxWaiting wait, the oldest Progress event is dropped
    // first. Finished events are never dropped.
    void push(OpEvent event);

    // Every waiting event, oldest first; the queue is left empty.
    std::vector<OpEvent> take_all();

private:
    std::mutex mutex_;
    std::deque<OpEvent> events_;
};

}  // namespace tovimar
