#pragma once
// The one maker of the centre's panes: the id, the shared pane model and background jobs, the
// per-pane application settings of another pane, and the first location opened by navigation.

#include <memory>
#include <string>

#include "pane/pane_jobs.h"
#include "pane/pane_selection.h"
#include "workspace/center_shell.h"

namespace tovimar {

PaneFactory make_center_pane_factory(std::shared_ptr<PaneSelection> pane_model, PaneJobs jobs,
                                     std::weak_ptr<PaneWorkspaceLink> workspace = {});

// Where a pane without a location opens: the first drive root, "/" when there is none.
std::string first_drive_location();

}  // namespace tovimar
