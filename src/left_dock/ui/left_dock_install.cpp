#include "left_dock/ui/left_dock_install.h"

#include <QTimer>

#include "left_dock/missing_probe.h"
#include "left_dock/ui/left_dock_shell.h"
#include "workspace/left_dock_steps.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

void install_left_dock(StoryWorkspace& workspace) {
    install_left_dock_views(workspace);
    workspace.update(start_left_dock);
    auto* poll = new QTimer(&workspace);
    QObject::connect(poll, &QTimer::timeout, &workspace,
                     [&workspace] { workspace.update(poll_left_dock); });
    poll->start(kDockPollMs);
    // Runs only while a probe or a folder listing is on its way, so an idle dock wakes nobody;
    // every change that starts one ends in `refreshed`.
    auto* pump = new QTimer(&workspace);
    pump->setInterval(kProbePollMs);
    QObject::connect(pump, &QTimer::timeout, &workspace, [&workspace, pump] {
        if (left_dock_waiting(workspace.state())) {
            workspace.update(pump_left_dock);
        } else {
            pump->stop();
        }
    });
    const auto wake = [&workspace, pump] {
        if (!pump->isActive() && left_dock_waiting(workspace.state())) pump->start();
    };
    QObject::connect(&workspace, &StoryWorkspace::refreshed, pump, wake);
    wake();
}

}  // namespace tovimar
