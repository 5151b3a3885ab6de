/*
 * Queues actions for one background thread and collects the updates they emit until the UI side
 * takes them. The first run starts the thread, serve executes the actions in queue order, and
 * take_updates drains what they emitted. All state sits in a block that the detached thread
 * co-owns, so the worker object can be destroyed while an action is still running. One mutex
 * guards that block, and it is released while an action executes.
 */
#include "workspace/remote_window_worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/threads.h"

namespace tovimar {

struct RemoteWindowWorker::Shared {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void(const RemoteWindowEmit&)>> actions;
    std::vector<RemoteWindowUpdate> updates;
    bool running = false;
    bool thread_started = false;
    bool stop = false;
};

namespace {

void serve(const std::shared_ptr<RemoteWindowWorker::Shared>& shared) {
    // The weak pointer lets an action keep a copy of the emitter without keeping the queue alive;
    // an update emitted after the block is gone is dropped.
    const RemoteWindowEmit emit = [weak = std::weak_ptr(shared)](RemoteWindowUpdate update) {
        if (const auto live = weak.lock()) {
            std::lock_guard lock(live->mutex);
            live->updates.push_back(std::move(update));
        }
    };
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->stop || !shared->actions.empty(); });
        if (shared->stop) return;
        auto action = std::move(shared->actions.front());
        shared->actions.pop_front();
        // Set under the same lock as the pop, so busy cannot see an empty queue before the action
        // counts as running.
        shared->running = true;
        // The emitter locks this same non-recursive mutex, so an action that emits would deadlock
        // if the lock were still held.
        lock.unlock();
        try {
            action(emit);
        } catch (...) {
            // An action that throws ends with what it already handed back.
        }
        lock.lock();
        shared->running = false;
    }
}

}  // namespace

RemoteWindowWorker::RemoteWindowWorker() : shared_(std::make_shared<Shared>()) {}

RemoteWindowWorker::~RemoteWindowWorker() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        shared_->actions.clear();
    }
    shared_->wake.notify_all();
}

void RemoteWindowWorker::run(std::function<void(const RemoteWindowEmit&)> action) {
    bool start = false;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->actions.push_back(std::move(action));
        // The exchange returns the old value, so only the first call sees false and starts the
        // thread, even when several calls race.
        start = !std::exchange(shared_->thread_started, true);
    }
    if (start) spawn_named_thread("remote-window", [shared = shared_] { serve(shared); }).detach();
    shared_->wake.notify_one();
}

std::vector<RemoteWindowUpdate> RemoteWindowWorker::take_updates() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->updates, {});
}

bool RemoteWindowWorker::busy() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->running || !shared_->actions.empty() || !shared_->updates.empty();
}

}  // namespace tovimar
