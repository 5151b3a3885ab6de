#pragma once
// Runs a pane's shaping jobs (the filter and sort of a large local listing) on "pane-shape"
// threads and hands their rows to the pane on the UI thread; the poll stops with `owner`.

#include <QObject>
#include <memory>

#include "pane/mid_column_panel.h"

namespace tovimar {

void attach_rows_shaping_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner);

}  // namespace tovimar
