#pragma once
// The mouse release over a pane: a drag of items drops them into the pane (or
// the folder under the pointer); a release without a drag after a press inside
// a multiple selection selects the pressed row alone.

#include "pane/mid_column_panel.h"

namespace tovimar {

// `ctrl` is whether Ctrl is held now (it copies instead of moving). The copy or
// move itself is started through `hooks.start_drop`.
void finish_pane_drag(MidColumnPanel& pane, bool ctrl);

}  // namespace tovimar
