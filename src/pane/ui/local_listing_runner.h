#pragma once
// Runs a pane's local folder listings for its view: each read goes to a "pane-list" thread, and a
// timer of the owner hands the results back to the pane on the UI thread.

#include <QObject>
#include <memory>

#include "pane/mid_column_panel.h"

namespace tovimar {

// Installs the runner as the pane's local listing job (replacing any other) and starts the read
// a job without a runner left waiting. The runner stops with `owner`.
void attach_local_listing_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner);

}  // namespace tovimar
