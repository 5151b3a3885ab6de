#pragma once
// Runs a search pane's name searches for its view: each search goes to an "index-search" thread
// (`index_search`), and a timer of the owner polls every 60 ms and hands the outcome back to the
// pane on the UI thread, where only the newest search is applied.

#include <QObject>
#include <memory>

#include "pane/mid_column_panel.h"

namespace tovimar {

// Installs the runner as the pane's search job and restarts a search asked for before the
// runner existed. The runner stops with `owner`.
void attach_pane_search_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner);

}  // namespace tovimar
