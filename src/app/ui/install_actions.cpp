/*
 * Starts a move or an uninstall inside a workspace update and asks the window to close once the
 * new process has been started. The move is polled until it leaves Running, while the uninstall is
 * settled within one call.
 */
#include "app/ui/install_actions.h"

#include <QPointer>
#include <QTimer>

#include "app/relocation_task.h"
#include "app/uninstall_start.h"
#include "workspace/ui/story_workspace.h"
#include "workspace/ui/task_poll.h"

namespace tovimar {
namespace {

void close_window_soon(QWidget* view) {
    if (!view || !view->window()) return;
    // Closing the main window runs a workspace update of its own to ask for permission. The zero
    // timer puts that off until the current update has returned.
    QTimer::singleShot(0, view->window(), [window = QPointer<QWidget>(view->window())] {
        if (window) window->close();
    });
}

}  // namespace

void relocate_install(StoryWorkspace& workspace, const std::string& folder) {
    std::optional<RelocationTask> task;
    workspace.update([&](WorkspaceState& s) { task = begin_relocation_task(s, folder); });
    QPointer<QWidget> view = workspace.view();
    poll_until_done(&workspace, std::move(task),
                    [view](WorkspaceState& s, const RelocationTask& t, NoteNow now) {
                        const RelocationEnd end = poll_relocation_task(s, t, now);
                        if (end == RelocationEnd::Started) close_window_soon(view);
                        // A failed move ends the polling too, but leaves the window open.
                        return end != RelocationEnd::Running;
                    });
}

void start_uninstall(StoryWorkspace& workspace, bool remove_user_data) {
    bool started = false;
    workspace.update([&](WorkspaceState& s) {
        started = launch_uninstall(s, remove_user_data, note_now());
    });
    if (started) close_window_soon(workspace.view());
}

}  // namespace tovimar
