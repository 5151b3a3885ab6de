#pragma once
// A command module's handlers as rows: the action and what it does to the workspace state. The
// workspace controller installs every module's rows into the one action dispatcher, each run
// inside one state update, so handlers stay plain functions that tests call directly.

#include <functional>
#include <vector>

#include "commands/story_action.h"
#include "workspace/workspace_state.h"

namespace tovimar {

struct StateHandlerRow {
    Action action;
    std::function<void(WorkspaceState&)> run;
};

using StateHandlerRows = std::vector<StateHandlerRow>;

}  // namespace tovimar
