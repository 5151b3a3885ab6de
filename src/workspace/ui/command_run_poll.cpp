/*
 * Collects the results of command runs with a timer owned by the workspace. Each refresh starts it
 * when runs are pending, and a tick stops it once none are.
 */
#include "workspace/ui/command_run_poll.h"

#include <QPointer>
#include <QTimer>

#include "commands/opener_commands.h"
#include "commands/run_command_commands.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

void install_command_run_poll(StoryWorkspace& workspace) {
    auto* timer = new QTimer(&workspace);
    timer->setInterval(kCommandRunPollMs);
    QPointer<StoryWorkspace> self(&workspace);
    QObject::connect(timer, &QTimer::timeout, &workspace, [self, timer] {
        if (!self) return;
        bool changed = false;
        self->update_local([&changed](WorkspaceState& s) {
            changed = take_command_runs(s);
            // The call stands left of the ||, so the reload is taken even when a command run has
            // already set changed.
            changed = take_yazi_reload(s) || changed;
        });
        // The empty update passes the news on to the workspace; ticks without news skip it.
        if (changed) self->update([](WorkspaceState&) {});
        if (!self->state().command_runs.pending()) timer->stop();
    });
    QObject::connect(&workspace, &StoryWorkspace::refreshed, timer, [self, timer] {
        if (self && self->state().command_runs.pending() && !timer->isActive()) timer->start();
    });
}

}  // namespace tovimar
