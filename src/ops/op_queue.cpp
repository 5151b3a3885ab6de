/*
 * Hands operations and plain jobs over one channel to a single worker thread, and passes events
 * back through a separate queue. An operation's sequence number goes out with it and comes back on
 * its events, which is how a caller tells them apart. Cancelling does not use the channel: caller
 * and worker share one atomic flag.
 */
#include "ops/op_queue.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <variant>

#include "data/channel.h"
#include "data/ui_wake.h"
#include "ops/op_event_queue.h"
#include "ops/run_file_op.h"
#include "platform/threads.h"

namespace tovimar {
namespace {

struct OpMessage {
    FileOp op;
    CancelFlag cancel;
    uint64_t sequence;
};

using WorkerMessage = std::variant<OpMessage, std::function<void()>>;

// Both live as long as the process: the worker may still wait on the channel while it exits.
OpEventQueue& event_queue() {
    static auto* queue = new OpEventQueue;
    return *queue;
}

std::mutex start_mutex;
Channel<WorkerMessage>* worker_channel = nullptr;  // set once the worker runs
std::atomic<uint64_t> next_sequence{0};

void serve(Channel<WorkerMessage>& channel) {
    while (std::optional<WorkerMessage> message = channel.recv()) {
        if (auto* job = std::get_if<std::function<void()>>(&*message)) {
            (*job)();
            continue;
        }
        auto& [op, cancel, sequence] = std::get<OpMessage>(*message);
        FileOpOutcome outcome = run_file_op(op, *cancel, [&](uint64_t done, uint64_t total) {
            push_op_event(OpEvent{sequence, OpProgress{done, total}});
        });
        // Pushed once run_file_op has returned, so the outcome is queued before the next message
        // is started.
        push_op_event(OpEvent{sequence, std::move(outcome)});
    }
}

Result<Channel<WorkerMessage>*> started_channel() {
    // This call locks start_mutex itself and has released it on return. Taking the lock first
    // would deadlock, as the mutex is not recursive.
    if (Status started = ensure_file_op_channel(); !started) return started.error();
    std::lock_guard lock(start_mutex);
    return worker_channel;
}

}  // namespace

Status ensure_file_op_channel() {
    event_queue();
    std::lock_guard lock(start_mutex);
    if (worker_channel) return {};
    // Owned here until the thread has started: a failed start frees the channel and leaves
    // worker_channel null, so a later call can try again.
    auto channel = std::make_unique<Channel<WorkerMessage>>();
    try {
        spawn_named_thread("pim-op-dispatch", [c = channel.get()] { serve(*c); }).detach();
    } catch (const std::system_error& e) {
        return Error{std::string("cannot start the operation worker: ") + e.what(),
                     e.code().value()};
    }
    worker_channel = channel.release();
    return {};
}

Result<QueuedFileOp> queue_file_op(FileOp op) {
    const auto channel = started_channel();
    if (!channel) return channel.error();
    // fetch_add gives the old value, so numbering starts at 0. reserve_op_sequence draws from the
    // same counter, which keeps the numbers of jobs and operations apart.
    QueuedFileOp queued{next_sequence.fetch_add(1), std::make_shared<std::atomic<bool>>(false)};
    (*channel)->send(OpMessage{std::move(op), queued.cancel, queued.sequence});
    return queued;
}

Status queue_file_job(std::function<void()> job) {
    const auto channel = started_channel();
    if (!channel) return channel.error();
    (*channel)->send(std::move(job));
    return {};
}

uint64_t reserve_op_sequence() { return next_sequence.fetch_add(1); }

void push_op_event(OpEvent event) {
    // Queued before the wake, so that a woken UI thread finds the event.
    event_queue().push(std::move(event));
    wake_ui(UiWakeTopic::pump);
}

std::vector<OpEvent> take_op_events() { return event_queue().take_all(); }

}  // namespace tovimar
