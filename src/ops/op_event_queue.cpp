/*
 * Passes events between threads under one mutex and sheds old progress when the reader falls
 * behind.
 */
#include "ops/op_event_queue.h"

#include <algorithm>
#include <iterator>

namespace tovimar {

void OpEventQueue::push(OpEvent event) {
    std::lock_guard lock(mutex_);
    // With 257 waiting, one progress event makes room for the new event; when none of them is a
    // progress event, the queue grows instead.
    if (events_.size() > kMaxWaiting) {
        const auto oldest_progress =
            std::find_if(events_.begin(), events_.end(),
                         [](const auto& e) { return std::holds_alternative<OpProgress>(e.body); });
        if (oldest_progress != events_.end()) events_.erase(oldest_progress);
    }
    events_.push_back(std::move(event));
}

std::vector<OpEvent> OpEventQueue::take_all() {
    std::lock_guard lock(mutex_);
    std::vector<OpEvent> out(std::make_move_iterator(events_.begin()),
                             std::make_move_iterator(events_.end()));
    events_.clear();
    return out;
}

}  // namespace tovimar
