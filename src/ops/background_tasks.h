#pragma once
// The activity list: every long job shows as a task with progress, a cancel flag its worker
// reads, and an end state. Finishing and failing raise notifications.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ops/notifications.h"
#include "ops/op_queue.h"

namespace tovimar {

enum class TaskState : uint8_t { Running = 0, Done = 1, Failed = 2, Cancelled = 3 };

struct BackgroundTask {
    std::string title;
    std::string detail;  // the job's figures; the body of its completion notification
    std::string status;
    std::string kind_label;
    std::optional<std::string> output;
    CancelFlag cancel;
    uint64_t id = 0;
    uint64_t done = 0;
    uint64_t total = 1;
    TaskState state = TaskState::Running;
};

// "running", "done", "failed", "cancelled" (not translated).
std::string_view task_state_label(const BackgroundTask& task);

// Whether a task's ending may raise a notification.
struct TaskNotify {
    bool popover_open = false;  // the user is looking at the list: nothing is raised
    bool toast_on_done = true;  // off: successes are silent, failures still show
};

class ActivityList {
public:
    static constexpr size_t kMaxFinished = 40;

    // Appends a running task (a total of 0 counts as 1) and returns its id.
    uint64_t begin_task(std::string_view kind_label, std::string_view title, uint64_t total);
    // Running tasks only.
    void finish_task(uint64_t id, Notifications& notes, TaskNotify notify, NoteNow now);
    // Any state becomes Failed.
    void fail_task(uint64_t id, std::string_view error, Notifications& notes, TaskNotify notify,
                   NoteNow now);
    // Running tasks only: sets the flag the job's worker reads.
    void cancel_task(uint64_t id);
    void set_task_row_detail(uint64_t id, std::string_view text);
    // Drops every task that is not running; the running ones keep their order.
    void remove_finished();

    // The task with that id, for its owner to fill in progress; null when there is none.
    BackgroundTask* find(uint64_t id);

    const std::vector<BackgroundTask>& tasks() const { return tasks_; }

private:
    void prune_finished_activity();

    std::vector<BackgroundTask> tasks_;
    uint64_t counter_ = 0;
};

}  // namespace tovimar
