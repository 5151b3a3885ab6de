#pragma once
// Runs a pane's changes on its server: each job goes to a "remote-op" thread, and a 50 ms timer
// of the owner hands every result back to the pane on the UI thread.

#include <QObject>
#include <memory>

#include "pane/mid_column_panel.h"

namespace tovimar {

// Installs the runner as the pane's remote-op starter. The runner stops with `owner`; a result
// whose pane is gone is dropped.
void attach_remote_op_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner);

}  // namespace tovimar
