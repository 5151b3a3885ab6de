#pragma once
// Closing a tab or the window the user asked to close: while a background task runs (and the
// setting asks for it) a question comes first. The question names the tab by its id, so tabs
// opened, moved or closed meanwhile never make Yes close another one. Yes to quitting cancels the
// running tasks and closes the window once they ended, so no copy is left cut short.

#include <cstdint>

#include "ops/notifications.h"
#include "workspace/confirm_answer.h"
#include "workspace/workspace_state.h"

namespace tovimar {

inline constexpr std::string_view kCloseTabBusyKind = "close_tab_busy:";
inline constexpr std::string_view kQuitBusyKind = "quit_busy";

bool any_task_running(const ActivityList& activity);

// Asks first with `confirm_close_busy` on and a task running, else closes at once (never the last
// tab).
void serve_tab_close_request(WorkspaceState& state, uint64_t tab_id);

// Yes of the question: a tab gone since says "item no longer exists" and closes nothing.
void close_busy_tab_yes(WorkspaceState& state, const ConfirmYes& answer);

// The window's close (its button, `--emit quit`): true when it may close now. While a task runs
// it gives false and, with `confirm_close_busy` on, asks first; when no question can be put
// (another one is open, or the window is not shown) it waits for the tasks to end and then
// quits; with the setting off it cancels them and quits once they ended. The log says which.
bool serve_quit_request(WorkspaceState& state, bool window_shown = true);

// Yes of the quit question: every running task is cancelled; the window closes once none runs.
void quit_busy_yes(WorkspaceState& state, const ConfirmYes& answer);

// On each refresh: after that Yes, asks the window to close once no task runs.
void quit_when_tasks_ended(WorkspaceState& state);

}  // namespace tovimar
