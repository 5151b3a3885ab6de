#pragma once
// The status bar's folder group for the active pane: "computing" while a walk runs for exactly
// the folder shown and has found nothing yet, else the size of that folder's last walk.

#include <string>

#include "pane/mid_column_panel.h"

namespace tovimar {

// Translated; "0 B" when there is no pane.
std::string folder_group_value(const MidColumnPanel* pane);

}  // namespace tovimar
