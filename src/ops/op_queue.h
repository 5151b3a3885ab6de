#pragma once
// The process-wide operation queue: one worker thread, "pim-op-dispatch", runs queued file
// operations and jobs one at a time in the order they were queued, and reports progress and
// outcomes as OpEvents that the UI thread takes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ops/file_op.h"
#include "platform/result.h"

namespace tovimar {

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

struct QueuedFileOp {
    uint64_t sequence = 0;  // process-wide, from 0, one per queued operation
    CancelFlag cancel;      // set it to stop a list operation before its next item
};

// Starts the worker and its channel on first use; later calls do nothing. Fails when the thread
// cannot be started (a later call tries again).
Status ensure_file_op_channel();

// Hands `op` to the worker under a new sequence number and a fresh cancel flag. Its progress and
// its Finished event arrive under that number.
Result<QueuedFileOp> queue_file_op(FileOp op);

// Runs `job` on the worker after everything queued before it; it reports nothing by itself.
Status queue_file_job(std::function<void()> job);

// A sequence number of its own for a job that reports progress with push_op_event.
uint64_t reserve_op_sequence();

// Adds one event for the UI thread (the worker does this for every operation).
void push_op_event(OpEvent event);

// Every waiting event, oldest first.
std::vector<OpEvent> take_op_events();

}  // namespace tovimar
