#pragma once
// Letting the instance lock and the bus go so that a new copy of the program can take them, and
// taking them back when that copy never started.

#include "workspace/workspace_state.h"

namespace tovimar {

// What this process held before it let go.
struct InstanceHandover {
    bool held_lock = false;
    bool had_bus = false;
};

InstanceHandover release_instance(WorkspaceState& state);

// Takes back what `handover` let go of; a bus whose port is taken meanwhile stays closed.
void take_instance_back(WorkspaceState& state, const InstanceHandover& handover);

}  // namespace tovimar
