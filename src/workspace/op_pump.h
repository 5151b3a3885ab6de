#pragma once
// The UI-thread end of the operation queue: operations queued with a task and a kind, and the
// handling of the worker's events (tasks, history, undo records, status, notifications).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ops/background_tasks.h"
#include "ops/file_op.h"
#include "ops/notifications.h"
#include "platform/result.h"
#include "workspace/undo_stacks.h"

namespace tovimar {

// What the workspace remembers of each queued operation, by sequence number.
struct TrackedOps {
    std::unordered_map<uint64_t, FileOpKind> kinds;
    std::unordered_map<uint64_t, uint64_t> tasks;
};

// Everything one pump run changes.
struct PumpModels {
    ActivityList& tasks;
    Notifications& notes;
    UndoStacks& stacks;
    TrackedOps& tracked;
};

// Begins a task (kind word, title, total), queues `op` under `kind` (none: a generic operation)
// and ties the task's cancel flag to the worker's. Returns the task id.
Result<uint64_t> queue_tracked_file_op(FileOp op, std::optional<FileOpKind> kind,
                                       std::string_view title, std::string_view kind_word,
                                       uint64_t total, PumpModels models, NoteNow now);

// What the window must do after the events were handled.
struct PumpEffects {
    bool refresh_active_pane = false;
    bool relist_trash = false;
};

// Handles the worker's events, oldest first.
PumpEffects handle_op_events(const std::vector<OpEvent>& events, PumpModels models,
                             TaskNotify notify, NoteNow now);

// The first `limit` code points of valid UTF-8 text.
std::string first_code_points(std::string_view text, size_t limit);

}  // namespace tovimar
