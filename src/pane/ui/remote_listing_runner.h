#pragma once
// Runs a pane's remote folder listings for its view: each listing goes to a "remote-list" thread
// (ssh with a 15-second limit), and a timer of the owner hands the results back to the pane on the
// UI thread, where only the newest listing is applied.

#include <QObject>
#include <memory>

#include "pane/mid_column_panel.h"

namespace tovimar {

// Installs the runner as the pane's remote listing job (replacing any other) and restarts a
// listing that was asked for before the runner existed. The runner stops with `owner`.
void attach_remote_listing_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner);

}  // namespace tovimar
