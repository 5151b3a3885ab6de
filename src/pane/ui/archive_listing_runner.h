#pragma once
// Runs a pane's archive listings for its view: each read goes to a "pane-list" thread, and a timer
// of the owner hands the rows back to the pane on the UI thread.

#include <QObject>
#include <memory>

#include "pane/mid_column_panel.h"

namespace tovimar {

// Installs the runner as the pane's archive listing job. The runner stops with `owner`.
void attach_archive_listing_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner);

}  // namespace tovimar
