/*
 * Keeps the rows of the activity list and moves them from Running to an end state. begin_task
 * gives out ids from a counter; later calls find the row by its id and change nothing if it is
 * gone. Starting, finishing, failing and cancelling each end by pruning old finished rows. Only
 * the cancel flag is atomic and the list has no lock, so calls that change it must not overlap
 * with others.
 */
#include "ops/background_tasks.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "data/app_log.h"
#include "data/translation.h"

namespace tovimar {

std::string_view task_state_label(const BackgroundTask& task) {
    switch (task.state) {
        case TaskState::Running:
            return "running";
        case TaskState::Done:
            return "done";
        case TaskState::Failed:
            return "failed";
        case TaskState::Cancelled:
            return "cancelled";
    }
    return "running";
}

// The pointer goes into the vector, so it holds only until the next call that adds or removes
// rows.
BackgroundTask* ActivityList::find(uint64_t id) {
    auto it = std::find_if(tasks_.begin(), tasks_.end(),
                           [id](const BackgroundTask& t) { return t.id == id; });
    return it == tasks_.end() ? nullptr : &*it;
}

uint64_t ActivityList::begin_task(std::string_view kind_label, std::string_view title,
                                  uint64_t total) {
    const uint64_t id = counter_++;
    log_line("task", "#" + std::to_string(id) + " start " + std::string(kind_label) + " " +
                         std::string(title));
    BackgroundTask task;
    task.title = title;
    task.status = tr("computing...");
    task.kind_label = kind_label;
    task.cancel = std::make_shared<std::atomic<bool>>(false);
    task.id = id;
    task.total = total == 0 ? 1 : total;
    tasks_.push_back(std::move(task));
    prune_finished_activity();
    return id;
}

void ActivityList::finish_task(uint64_t id, Notifications& notes, TaskNotify notify, NoteNow now) {
    BackgroundTask* task = find(id);
    // A task cancelled earlier stays Cancelled when its worker still reports success, and no toast
    // is raised.
    if (task != nullptr && task->state == TaskState::Running) {
        task->state = TaskState::Done;
        task->status = tr("done");
        task->done = task->total;
        log_line("task", "#" + std::to_string(id) + " done " + task->title);
        if (!notify.popover_open && notify.toast_on_done) {
            notes.push_toast(ToastKind::Ok, task->kind_label + " " + task->title, task->detail,
                             now);
        }
    }
    prune_finished_activity();
}

void ActivityList::fail_task(uint64_t id, std::string_view error, Notifications& notes,
                             TaskNotify notify, NoteNow now) {
    // There is no check for Running here, so a cancelled task whose worker then reports an error
    // shows as Failed.
    if (BackgroundTask* task = find(id)) {
        task->state = TaskState::Failed;
        task->status = error;
        log_line("task",
                 "#" + std::to_string(id) + " failed " + task->title + ": " + std::string(error));
        if (!notify.popover_open) {
            notes.push_toast(ToastKind::Err, task->kind_label + " " + task->title, error, now);
        }
    }
    prune_finished_activity();
}

void ActivityList::cancel_task(uint64_t id) {
    BackgroundTask* task = find(id);
    if (task != nullptr && task->state == TaskState::Running) {
        // The row changes at once, without waiting for the worker, which learns of the cancel only
        // when it next reads the flag.
        task->cancel->store(true);
        task->state = TaskState::Cancelled;
        task->status = tr("cancelled");
        log_line("task", "#" + std::to_string(id) + " cancelled " + task->title);
    }
    prune_finished_activity();
}

void ActivityList::set_task_row_detail(uint64_t id, std::string_view text) {
    if (BackgroundTask* task = find(id)) task->output = std::string(text);
}

void ActivityList::remove_finished() {
    std::erase_if(tasks_, [](const BackgroundTask& t) { return t.state != TaskState::Running; });
}

void ActivityList::prune_finished_activity() {
    const size_t finished = static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(),
                      [](const BackgroundTask& t) { return t.state != TaskState::Running; }));
    if (finished <= kMaxFinished) return;
    // Rows stand in the order they began, so the earliest finished ones go first: with 43
    // finished, drop starts at 3 and the first three are erased. It is captured by reference so
    // that copies of the predicate share one count.
    size_t drop = finished - kMaxFinished;
    std::erase_if(tasks_, [&drop](const BackgroundTask& t) {
        if (drop == 0 || t.state == TaskState::Running) return false;
        --drop;
        return true;
    });
}

}  // namespace tovimar
