#pragma once
// The mouse release over a pane: a drag of items drops them into the pane (or
// the folder under the pointer); a release without a drag after a press inside
// a multiple selection selects the pressed row alone. Files another program
// drops on a pane take the same way.

#include "pane/mid_column_panel.h"

namespace tovimar {

// `keys`: Ctrl and Shift held now, which pick copy or move with the target (`drop_copies`). The
// copy or move itself is started through `hooks.start_drop`.
void finish_pane_drag(MidColumnPanel& pane, DropKeys keys);

// Paths another program dropped, into `folder` (the folder row under the pointer; "" for the
// pane's folder): copied or moved by the same rule as a drag between panes.
void drop_from_outside(MidColumnPanel& pane, std::vector<std::string> paths, std::string folder,
                       DropKeys keys);

}  // namespace tovimar
