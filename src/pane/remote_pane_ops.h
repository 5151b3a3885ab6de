#pragma once
// The changes a remote pane makes on its server. Each marks the pane busy and hands its job to
// the pane's "remote-op" runner; the result comes back to `apply_remote_op_result`.

#include <string>
#include <vector>

#include "pane/mid_column_panel.h"
#include "remote/remote_pane_jobs.h"

namespace tovimar {

// "New folder" in the pane's remote folder. False when the pane shows no remote folder.
bool start_remote_new_folder(MidColumnPanel& pane);

// The local files into the pane's remote folder.
bool start_remote_upload(MidColumnPanel& pane, std::vector<std::string> local_paths);

bool start_remote_rename(MidColumnPanel& pane, std::string remote_path, std::string new_name);

// The items on `target`'s host, the connection the question was asked about, whatever the pane
// shows by now.
void start_remote_delete(MidColumnPanel& pane, RemoteTarget target, std::vector<RemoteItem> items);

}  // namespace tovimar
