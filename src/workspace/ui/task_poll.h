#pragma once
// Polls a started task every 80 ms inside the workspace's update until `poll` says it ended.

#include <QPointer>
#include <QTimer>
#include <optional>

#include "workspace/ui/story_workspace.h"

namespace tovimar {

inline constexpr int kTaskPollMs = 80;

template <typename Task, typename Poll>
void poll_until_done(QPointer<StoryWorkspace> workspace, std::optional<Task> task, Poll poll) {
    if (!workspace || !task) return;
    auto* timer = new QTimer(workspace);
    timer->setInterval(kTaskPollMs);
    QObject::connect(timer, &QTimer::timeout, timer, [workspace, task = *task, poll, timer] {
        bool ended = false;
        if (workspace) {
            workspace->update([&](WorkspaceState& s) { ended = poll(s, task, note_now()); });
        }
        if (ended || !workspace) timer->deleteLater();
    });
    timer->start();
}

}  // namespace tovimar
