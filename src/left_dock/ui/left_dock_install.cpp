#include "left_dock/ui/left_dock_install.h"

#include <QTimer>

#include "kit/periodic_check.h"
#include "kit/ui_wake_relay.h"
#include "left_dock/missing_probe.h"
#include "left_dock/ui/left_dock_shell.h"
#include "workspace/left_dock_steps.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

// A check or a probe that changed nothing leaves the window alone: every refresh repaints, and a
// repaint re-arms timers of its own, so an idle window would never sleep.
void update_if_dock_changed(StoryWorkspace& workspace, void (*step)(WorkspaceState&)) {
    const uint64_t revision = workspace.state().left_dock.revision;
    workspace.update_local(step);
    if (workspace.state().left_dock.revision != revision) workspace.update([](WorkspaceState&) {});
}

}  // namespace

void install_left_dock(StoryWorkspace& workspace) {
    install_left_dock_views(workspace);
    workspace.update(start_left_dock);
    on_periodic_check(&workspace, [&workspace] { update_if_dock_changed(workspace, poll_left_dock); });
    // The probe wakes the dock when it ends; folder listings are taken every 60 ms while some are
    // on their way (every change that starts one ends in `refreshed`), so an idle dock wakes
    // nobody.
    const auto listing = [&workspace] { return !workspace.state().left_dock.tree.loading.empty(); };
    auto* pump = new QTimer(&workspace);
    pump->setInterval(kProbePollMs);
    QObject::connect(pump, &QTimer::timeout, &workspace, [&workspace, pump, listing] {
        if (listing()) {
            update_if_dock_changed(workspace, pump_left_dock);
        } else {
            pump->stop();
        }
    });
    const auto wake = [pump, listing] {
        if (!pump->isActive() && listing()) pump->start();
    };
    QObject::connect(&workspace, &StoryWorkspace::refreshed, pump, wake);
    QObject::connect(&UiWakeRelay::instance(), &UiWakeRelay::woken, pump,
                     [&workspace](UiWakeTopic topic) {
                         if (topic == UiWakeTopic::dock && left_dock_waiting(workspace.state())) {
                             update_if_dock_changed(workspace, pump_left_dock);
                         }
                     });
    wake();
}

}  // namespace tovimar
