#pragma once
// The mouse release over a pane: a drag of items drops them into the pane (or
// the folder under the pointer); a release without a drag after a press inside
// a multiple selection selects the pressed row alone. Files another program
// drops on a pane take the same way.

#include "pane/mid_column_panel.h"

namespace tovimar {

// `ctrl` is whether Ctrl is held now (it copies instead of moving). The copy or
// move itself is started through `hooks.start_drop`.
void finish_pane_drag(MidColumnPanel& pane, bool ctrl);

// Paths another program dropped, into `folder` (the folder row under the pointer; "" for the
// pane's folder): copied when the pane's drags copy or Ctrl is held, else moved.
void drop_from_outside(MidColumnPanel& pane, std::vector<std::string> paths, std::string folder,
                       bool ctrl);

}  // namespace tovimar
