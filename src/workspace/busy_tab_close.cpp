#include "workspace/busy_tab_close.h"

#include <algorithm>
#include <charconv>
#include <string>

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
    const auto [ptr, error] = std::from_chars(answer.key.data(), end, tab_id);
    if (error != std::errc{} || ptr != end || !state.center_shell->tab_index_of(tab_id)) {
        state.notes.set_status_message(tr("item no longer exists"), answer.now);
        return;
    }
    close_tab_by_id(state, tab_id);
}

}  // namespace tovimar
