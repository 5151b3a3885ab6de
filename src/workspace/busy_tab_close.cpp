/*
 * Decides whether closing a tab or the window goes ahead at once, waits for an answer or waits for
 * running tasks. A request either acts or stores a PendingConfirm in the WorkspaceState, and the
 * matching Yes handler carries it out later. A delayed quit passes through shared flags:
 * quit_after_tasks marks it as waiting, and quit_when_tasks_ended turns that into quit_confirmed
 * and quit_requested, after which serve_quit_request lets the window close.
 */
#include "workspace/busy_tab_close.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "data/app_log.h"
#include "data/translation.h"

namespace tovimar {

bool any_task_running(const ActivityList& activity) {
    return std::ranges::any_of(activity.tasks(), [](const BackgroundTask& task) {
        return task.state == TaskState::Running;
    });
}

namespace {

void close_tab_by_id(WorkspaceState& state, uint64_t tab_id) {
    CenterShell& shell = *state.center_shell;
    // The index is looked up right before the close, since positions shift while the id stays the
    // same; an unknown id changes nothing.
    if (const auto index = shell.tab_index_of(tab_id)) {
        note_center_change(state, shell.close_workspace_tab(*index));
    }
}

}  // namespace

void serve_tab_close_request(WorkspaceState& state, uint64_t tab_id) {
    if (state.current_settings.confirm_close_busy && any_task_running(state.activity)) {
        state.pending_confirm = PendingConfirm{
            .title = tr("Close tab"),
            .message = tr("A background task is still running. Close this tab anyway?"),
            .kind = std::string(kCloseTabBusyKind) + std::to_string(tab_id),
        };
        return;
    }
    close_tab_by_id(state, tab_id);
}

void close_busy_tab_yes(WorkspaceState& state, const ConfirmYes& answer) {
    uint64_t tab_id = 0;
    const char* end = answer.key.data() + answer.key.size();
    // The whole key must be one decimal number: "12" passes, "12x" leaves ptr short of end, and a
    // value beyond 64 bits sets error.
    const auto [ptr, error] = std::from_chars(answer.key.data(), end, tab_id);
    if (error != std::errc{} || ptr != end || !state.center_shell->tab_index_of(tab_id)) {
        state.notes.set_status_message(tr("item no longer exists"), answer.now);
        return;
    }
    close_tab_by_id(state, tab_id);
}

namespace {

size_t running_task_count(const ActivityList& activity) {
    return static_cast<size_t>(std::ranges::count_if(
        activity.tasks(),
        [](const BackgroundTask& task) { return task.state == TaskState::Running; }));
}

void cancel_running_tasks_then_quit(WorkspaceState& state) {
    std::vector<uint64_t> running;
    for (const BackgroundTask& task : state.activity.tasks()) {
        if (task.state == TaskState::Running) running.push_back(task.id);
    }
    // The ids are gathered before the first cancel, so the loop does not depend on the task list
    // staying unchanged during cancel_task.
    for (const uint64_t id : running) state.activity.cancel_task(id);
    // Must be set before the call below, which returns early without it; if nothing is left
    // working, that call finishes the quit right away.
    state.quit_after_tasks = true;
    quit_when_tasks_ended(state);
}

}  // namespace

bool serve_quit_request(WorkspaceState& state, bool window_shown) {
    if (state.quit_confirmed || !any_task_running(state.activity)) return true;
    if (state.quit_after_tasks) return false;  // already on its way out
    const std::string tasks = std::to_string(running_task_count(state.activity));
    if (!state.current_settings.confirm_close_busy) {
        log_line("app", "quit: cancelling " + tasks + " running task(s) first");
        cancel_running_tasks_then_quit(state);
        return false;
    }
    // A quit question already open does not count as another one and is put again; a different
    // question must not be overwritten.
    const bool other_question =
        state.pending_confirm && state.pending_confirm->kind != kQuitBusyKind;
    if (!window_shown || other_question) {
        // Nobody can answer a question now: the work is neither lost nor cut short.
        log_line("app", "quit: waiting for " + tasks + " running task(s) to finish");
        state.quit_after_tasks = true;
        return false;
    }
    state.pending_confirm = PendingConfirm{
        .title = tr("Quit"),
        .message = tr("A background task is still running. Cancel it and quit?"),
        .kind = std::string(kQuitBusyKind),
    };
    return false;
}

void quit_busy_yes(WorkspaceState& state, const ConfirmYes&) {
    log_line("app", "quit: cancelling " + std::to_string(running_task_count(state.activity)) +
                        " running task(s) first");
    cancel_running_tasks_then_quit(state);
}

void quit_when_tasks_ended(WorkspaceState& state) {
    // A cancelled task's worker may still be removing what it began: its job stays until then.
    const bool working = any_task_running(state.activity) || !state.paste_jobs.empty() ||
                         !state.tracked_ops.tasks.empty();
    if (!state.quit_after_tasks || working) return;
    // Cleared so that later refreshes do not raise the request again; quit_confirmed makes
    // serve_quit_request answer true even if a new task has started.
    state.quit_after_tasks = false;
    state.quit_confirmed = true;
    state.quit_requested = true;
}

}  // namespace tovimar
