#pragma once
// A thread-safe queue between one or more senders and a receiver that polls it.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace tovimar {

enum class ChannelState { Empty, Closed };

template <typename T>
class Channel {
public:
    // capacity 0: unbounded; otherwise a send over capacity drops the oldest message.
    explicit Channel(size_t capacity = 0) : capacity_(capacity) {}

    // False once the channel is closed (the message is dropped).
    bool send(T message) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return false;
            if (capacity_ > 0 && queue_.size() >= capacity_) queue_.pop_front();
            queue_.push_back(std::move(message));
        }
        ready_.notify_one();
        return true;
    }

    // A message, or why there is none: Empty (try later) or Closed (no more will come).
    std::variant<T, ChannelState> try_recv() {
        std::lock_guard lock(mutex_);
        if (!queue_.empty()) {
            T message = std::move(queue_.front());
            queue_.pop_front();
            return message;
        }
        return closed_ ? ChannelState::Closed : ChannelState::Empty;
    }

    // Waits for a message; none once the channel is closed and empty.
    std::optional<T> recv() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !queue_.empty() || closed_; });
        if (queue_.empty()) return std::nullopt;
        T message = std::move(queue_.front());
        queue_.pop_front();
        return message;
    }

    // Every queued message, oldest first.
    std::vector<T> drain() {
        std::lock_guard lock(mutex_);
        std::vector<T> out(std::make_move_iterator(queue_.begin()),
                           std::make_move_iterator(queue_.end()));
        queue_.clear();
        return out;
    }

    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

    bool closed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<T> queue_;
    size_t capacity_;
    bool closed_ = false;
};

}  // namespace tovimar
