#include "left_dock/ui/left_dock_install.h"

#include "left_dock/missing_probe.h"
#include "left_dock/ui/left_dock_shell.h"
#include "workspace/left_dock_steps.h"
#include "workspace/ui/root_timers.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

void install_left_dock(StoryWorkspace& workspace) {
    install_left_dock_views(workspace);
    workspace.update(start_left_dock);
    start_repeating_task(&workspace, kDockPollMs, [&workspace] { workspace.update(poll_left_dock); });
    start_repeating_task(&workspace, kProbePollMs, [&workspace] {
        if (left_dock_waiting(workspace.state())) workspace.update(pump_left_dock);
    });
}

}  // namespace tovimar
