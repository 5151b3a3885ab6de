/*
 * Polls the Recycle Bin jobs with a chain of one-shot tasks: a refresh that finds a job running
 * starts the chain, and a step schedules the next while jobs remain. The poll_running flag in the
 * state prevents a second chain beside the first.
 */
#include "workspace/ui/recycle_bin_poll.h"

#include <QPointer>

#include "commands/recycle_bin_commands.h"
#include "workspace/ui/root_timers.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

void poll_later(QPointer<StoryWorkspace> workspace) {
    start_single_task(workspace, kRecycleBinPollMs, [workspace] {
        if (!workspace) return;
        bool changed = false;
        bool running = false;
        workspace->update_local([&](WorkspaceState& s) {
            changed = poll_recycle_bin_jobs(s, note_now());
            running = recycle_bin_jobs_running(s);
            s.recycle_bin.poll_running = running;
        });
        // The poll itself ran without a refresh; this empty change asks for one when there is
        // something new to show.
        if (changed) workspace->update([](WorkspaceState&) {});
        if (running) poll_later(workspace);
    });
}

}  // namespace

void start_recycle_bin_poll(StoryWorkspace& workspace) {
    QPointer<StoryWorkspace> self(&workspace);
    QObject::connect(&workspace, &StoryWorkspace::refreshed, &workspace, [self] {
        if (!self) return;
        bool start = false;
        self->update_local([&start](WorkspaceState& s) {
            start = !s.recycle_bin.poll_running && recycle_bin_jobs_running(s);
            // Set before the first task fires, so refreshes during that wait do not start another
            // chain.
            if (start) s.recycle_bin.poll_running = true;
        });
        if (start) poll_later(self);
    });
}

}  // namespace tovimar
