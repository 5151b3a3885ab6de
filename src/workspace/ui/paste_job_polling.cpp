/*
 * Runs two independent polls, one for paste jobs and one for remote downloads. Each has a
 * repeating timer that a workspace refresh starts when jobs exist and that stops itself once its
 * poll function reports nothing running.
 */
#include "workspace/ui/paste_job_polling.h"

#include <QPointer>
#include <QTimer>

#include "workspace/clipboard_paste.h"
#include "workspace/remote_downloads.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

constexpr int kPollMs = 40;
constexpr int kRemoteDownloadPollMs = 80;

// A timer that runs `poll` every `interval_ms` while it says jobs still run; a refresh that finds
// `has_jobs` starts it again.
void poll_while_running(StoryWorkspace& workspace, int interval_ms,
                        bool (*poll)(WorkspaceState&, NoteNow),
                        bool (*has_jobs)(const WorkspaceState&)) {
    QPointer<StoryWorkspace> self(&workspace);
    auto* timer = new QTimer(&workspace);
    timer->setInterval(interval_ms);
    QObject::connect(timer, &QTimer::timeout, &workspace, [self, timer, poll] {
        if (!self) return;
        bool running = false;
        // update also queues a refresh, which runs after the stop below; if jobs exist by then,
        // the refreshed handler starts the timer again.
        self->update([&](WorkspaceState& s) { running = poll(s, note_now()); });
        if (!running) timer->stop();
    });
    // The isActive test matters: start() on a running timer restarts its interval, so refreshes
    // coming faster than 40 ms would keep putting the tick off.
    QObject::connect(&workspace, &StoryWorkspace::refreshed, &workspace, [self, timer, has_jobs] {
        if (self && has_jobs(self->state()) && !timer->isActive()) timer->start();
    });
}

}  // namespace

void start_paste_job_polling(StoryWorkspace& workspace) {
    poll_while_running(workspace, kPollMs, poll_paste_jobs,
                       [](const WorkspaceState& s) { return !s.paste_jobs.empty(); });
    poll_while_running(workspace, kRemoteDownloadPollMs, poll_remote_downloads,
                       [](const WorkspaceState& s) { return !s.paste_jobs.remote_downloads.empty(); });
}

}  // namespace tovimar
