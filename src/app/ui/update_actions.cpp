/*
 * Drives the self-update with timers in the window's event loop. A check or download begins as a
 * task inside a workspace update, and a repeating timer then polls it in further updates until it
 * ends. A check can lead straight into a download, while the install is a separate call. The
 * timers are children of the workspace and go away with it.
 */
#include "app/ui/update_actions.h"

#include <QPointer>
#include <QTimer>

#include "app/update_task.h"
#include "workspace/ui/root_timers.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

constexpr int kCheckPollMs = 40;
constexpr int kDownloadPollMs = 120;
constexpr int kFirstCheckMs = 4'000;
constexpr int kCheckEveryMs = 600'000;

// Polls `task` every `interval_ms` inside the workspace's update until `poll` says it ended.
template <typename Task, typename Poll>
void poll_every(StoryWorkspace& workspace, int interval_ms, Task task, Poll poll) {
    QPointer<StoryWorkspace> owner(&workspace);
    auto* timer = new QTimer(&workspace);
    timer->setInterval(interval_ms);
    QObject::connect(timer, &QTimer::timeout, timer, [owner, timer, task, poll] {
        // `deleteLater` is needed because the timer is still emitting its signal here; deleting it
        // directly would also destroy the running lambda.
        if (!owner || poll(*owner, task)) timer->deleteLater();
    });
    timer->start();
}

bool any_task_running(const WorkspaceState& state) {
    for (const BackgroundTask& task : state.activity.tasks()) {
        if (task.state == TaskState::Running) return true;
    }
    return false;
}

}  // namespace

void check_for_updates(StoryWorkspace& workspace) {
    const UpdateEnv env = system_update_env();
    std::optional<UpdateCheckTask> task;
    workspace.update([&](WorkspaceState& s) { task = begin_update_check(s, env); });
    // Without a task there is nothing to poll, so no timer is made.
    if (!task) return;
    poll_every(workspace, kCheckPollMs, *task, [env](StoryWorkspace& w, const UpdateCheckTask& t) {
        UpdatePoll end = UpdatePoll::running;
        w.update([&](WorkspaceState& s) { end = poll_update_check(s, t, env, note_now()); });
        // Called after `update` has returned, since the download starts with an update of its own.
        // `download_wanted` also counts as an end, so the check's timer goes while the download
        // gets a new one.
        if (end == UpdatePoll::download_wanted) download_update(w);
        return end != UpdatePoll::running;
    });
}

void download_update(StoryWorkspace& workspace) {
    const UpdateEnv env = system_update_env();
    std::optional<UpdateDownloadTask> task;
    workspace.update([&](WorkspaceState& s) { task = start_update_download(s, env); });
    if (!task) return;
    poll_every(workspace, kDownloadPollMs, *task, [](StoryWorkspace& w, const UpdateDownloadTask& t) {
        bool ended = false;
        w.update([&](WorkspaceState& s) { ended = poll_update_download(s, t, note_now()); });
        return ended;
    });
}

void install_update(StoryWorkspace& workspace) {
    const UpdateEnv env = system_update_env();
    workspace.update([&](WorkspaceState& s) { (void)apply_update(s, env); });
}

void start_update_timers(StoryWorkspace& workspace) {
    QPointer<StoryWorkspace> owner(&workspace);
    // This first check does not look at `auto_update`; the repeating one below does.
    start_single_task(&workspace, kFirstCheckMs, [owner] {
        if (owner) check_for_updates(*owner);
    });
    auto* every = new QTimer(&workspace);
    every->setInterval(kCheckEveryMs);
    QObject::connect(every, &QTimer::timeout, &workspace, [owner] {
        // The setting and the task list are read at each tick, so a change takes effect without
        // restarting the timer. A tick that finds a running task is skipped, and the next chance
        // comes 600 s later.
        if (owner && owner->state().current_settings.auto_update &&
            !any_task_running(owner->state())) {
            check_for_updates(*owner);
        }
    });
    every->start();
}

}  // namespace tovimar
