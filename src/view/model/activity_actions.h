#pragma once
// What the status bar's task button and the Activity popover's header buttons do to the
// workspace.

#include "ops/notifications.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// "bg-tasks": flips the popover while the task list or the history holds an entry, else closes
// it.
void press_activity_button(WorkspaceState& state);

// "ac-cancel-all": cancels every running task in list order, then says so.
void cancel_all_tasks(WorkspaceState& state, NoteNow now);

// "ac-clear-history": drops the finished tasks and the history; the popover closes when no task
// is left. The status message it sets is then the history's only entry.
void clear_finished_history(WorkspaceState& state, NoteNow now);

}  // namespace tovimar
