/*
 * Carries out the activity buttons by changing the task list, the notes and the popover flag of
 * the one WorkspaceState passed in.
 */
#include "view/model/activity_actions.h"

#include "data/translation.h"

namespace tovimar {

void press_activity_button(WorkspaceState& state) {
    const bool anything = !state.activity.tasks().empty() || !state.notes.history().empty();
    state.activity_open = anything && !state.activity_open;
}

void cancel_all_tasks(WorkspaceState& state, NoteNow now) {
    // The ids are gathered first, so the walk over the task list has ended before cancel_task
    // changes anything.
    std::vector<uint64_t> running;
    for (const BackgroundTask& task : state.activity.tasks()) {
        if (task.state == TaskState::Running) running.push_back(task.id);
    }
    for (const uint64_t id : running) state.activity.cancel_task(id);
    state.notes.set_status_message(tr("cancelled all running tasks"), now);
}

void clear_finished_history(WorkspaceState& state, NoteNow now) {
    state.activity.remove_finished();
    state.notes.clear_history();
    if (state.activity.tasks().empty()) state.activity_open = false;
    // Has to follow clear_history, which would otherwise wipe this message's own entry.
    state.notes.set_status_message(tr("cleared finished task history"), now);
}

}  // namespace tovimar
