#pragma once
// Each pane's back and forward history of location texts, like a browser's. Navigation records
// the place being left; Back and Forward re-open a place without recording it again. Neither
// list has a size limit.

#include <string>
#include <string_view>

#include "pane/mid_column_panel.h"

namespace tovimar {

// The text with every trailing "/" removed ("/" stays "/"), case kept: two locations are the
// same place when their keys are equal.
std::string history_key(std::string_view location);

// Before the pane switches to `next`: nothing when it is the current place; otherwise the
// forward history is cleared and the current location pushed onto the back history, unless it
// is a search or the same place as the back history's top.
void record_history(MidColumnPanel& pane, std::string_view next);

// One step back or forward; false (and nothing changed) when the list is empty.
bool go_back(MidColumnPanel& pane);
bool go_forward(MidColumnPanel& pane);

}  // namespace tovimar
