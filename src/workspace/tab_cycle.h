#pragma once
// Stepping through the workspace tabs from the keyboard.

#include "workspace/center_shell.h"

namespace tovimar {

// Switches to the tab `delta` places from the active one, wrapping around at both ends; nothing
// without tabs.
CenterChange cycle_workspace_tab(CenterShell& shell, int delta);

}  // namespace tovimar
