#pragma once
// The pump's window effects for the main window: raising it, closing it and the clipboard.

#include <QWidget>

#include "workspace/op_pump_run.h"

namespace tovimar {

// Closing is queued: the pump runs inside a workspace update, which the close must not cut short.
PumpWindow pump_window_for(QWidget* window);

}  // namespace tovimar
