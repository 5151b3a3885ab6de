#pragma once
// The Remote / SFTP window's actions. Each checks its own preconditions on the UI thread (a
// missing host or selection is said at once), then hands its remote work to the window's worker;
// the progress text and the result come back as updates in the order the action makes them.

#include <cstddef>
#include <string>

#include "ops/notifications.h"
#include "workspace/pending_confirm.h"

namespace tovimar {

struct WorkspaceState;

// Applies the updates the worker handed back; true while actions are still waiting or running.
bool take_remote_window_updates(WorkspaceState& state, NoteNow now);

// A fresh listing of the form's folder (20 s) that proves the credentials.
void connect_remote(WorkspaceState& state);
// Lists the form's folder again; connects first when not connected.
void refresh_remote_listing(WorkspaceState& state);
// Forgets the listing and ends the connection's shared master.
void disconnect_remote(WorkspaceState& state);
void remote_go_up(WorkspaceState& state);
// A breadcrumb: that folder into the form and the path input, then listed.
void open_remote_crumb(WorkspaceState& state, const std::string& path);
void select_remote_row(WorkspaceState& state, const std::string& path);
// Enter: a selected folder is listed, a file is named as the download target.
void select_remote_item_for_download(WorkspaceState& state);
void remote_new_dir(WorkspaceState& state);
// Asks before deleting (there is no remote recycle bin).
void remote_delete_selected(WorkspaceState& state);
// Yes of that question: the asked item on the asked host.
void remote_window_delete(WorkspaceState& state, RemoteDeletion deletion);
void remote_rename_selected(WorkspaceState& state);
// The first selected file of the active local pane into the form's folder, as a task.
void remote_upload_selected(WorkspaceState& state);
// The selected remote file into the active local pane's folder, as a task.
void remote_download_selected(WorkspaceState& state);
void remote_test_connection(WorkspaceState& state);
void run_remote_batch(WorkspaceState& state);
// The form's connection, password included, in the active pane; the window closes unsaved.
void remote_open_in_pane(WorkspaceState& state);
// Closes the window and stores its geometry.
void close_remote_window(WorkspaceState& state);
// The server of a remote pane asked for a password the pane does not hold: the window opens on
// that connection in password mode, and a Connect that logs in lists the folder in the pane.
void ask_remote_password(WorkspaceState& state, const std::string& pane_id, float window_w,
                         float window_h);
// An "sftp://" or "ssh://" request: the connection into the form (another user or host clears the
// password and key) and into the active pane.
void open_remote_request(WorkspaceState& state, const std::string& text);

}  // namespace tovimar
