#pragma once
// How a pane's child views change the pane: through the workspace controller's update when the
// pane view has one, else directly, then redraw.

#include <functional>

#include "pane/mid_column_panel.h"

namespace tovimar {

using PaneAct = std::function<void(std::function<void(MidColumnPanel&)>)>;

}  // namespace tovimar
