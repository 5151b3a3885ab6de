#pragma once
// Remote files staged from a remote pane and pasted into a local pane: downloaded on a
// "remote-download" thread, then said in the status line and shown in the destination pane.

#include "ops/notifications.h"
#include "pane/mid_column_panel.h"
#include "workspace/paste_staging.h"

namespace tovimar {

struct WorkspaceState;

// Starts the download of the staged paths into the destination pane's folder.
void start_remote_download(WorkspaceState& state, const RemoteStaging& staged,
                           const MidColumnPanel& destination, NoteNow now);

// Finishes the downloads that answered; true while some still run.
bool poll_remote_downloads(WorkspaceState& state, NoteNow now);

}  // namespace tovimar
