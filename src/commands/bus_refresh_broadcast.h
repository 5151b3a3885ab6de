#pragma once
// The palette's "Broadcast DDS refresh": the other running instances are told to reload a
// folder, over the instance bus from this instance's own socket, else through a drop file.

#include <string>

#include "workspace/workspace_state.h"

namespace tovimar {

// Sends {"kind":"refresh","path":location} to the seven other bus ports, or writes
// "refresh-{pid}-{ms}.ping" into the drop folder when this instance holds no bus socket; the
// outcome goes to the status line.
void broadcast_refresh(WorkspaceState& state, const std::string& location);

}  // namespace tovimar
