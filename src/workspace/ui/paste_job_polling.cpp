#include "workspace/ui/paste_job_polling.h"

#include <QPointer>
#include <QTimer>

#include "workspace/clipboard_paste.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

constexpr int kPollMs = 40;

}  // namespace

void start_paste_job_polling(StoryWorkspace& workspace) {
    QPointer<StoryWorkspace> self(&workspace);
    auto* timer = new QTimer(&workspace);
    timer->setInterval(kPollMs);
    QObject::connect(timer, &QTimer::timeout, &workspace, [self, timer] {
        if (!self) return;
        bool running = false;
        self->update([&](WorkspaceState& s) { running = poll_paste_jobs(s, note_now()); });
        if (!running) timer->stop();
    });
    QObject::connect(&workspace, &StoryWorkspace::refreshed, &workspace, [self, timer] {
        if (self && !self->state().paste_jobs.empty() && !timer->isActive()) timer->start();
    });
}

}  // namespace tovimar
