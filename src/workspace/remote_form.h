#pragma once
// The Remote / SFTP window's state in the workspace: the connection form and its input texts,
// bookmarks, the listing with its selection, the status line, the floating geometry and the
// worker its actions run on. This file opens the window and moves values between the inputs and
// the form; the actions are in remote_window_steps.h.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ops/notifications.h"
#include "remote/remote_bookmarks.h"
#include "remote/remote_target.h"
#include "view/model/floating_window.h"
#include "workspace/remote_window_worker.h"

namespace tovimar {

struct WorkspaceState;

enum class RemoteFormField { host, port, user, key_path, password, remote_path, batch };

// The texts of the window's seven inputs; the views show them and report every edit.
struct RemoteFormInputs {
    std::string host, port, user, key_path, password, remote_path, batch;
};

inline constexpr FloatGeom kRemoteWindowStart{80, 60, 820, 600};

struct RemoteWindowState {
    RemoteTarget form;
    bool use_password = false;  // false: the key file
    std::vector<RemoteBookmark> bookmarks;
    std::string status;
    std::vector<RemoteEntry> entries;
    std::optional<std::string> selected;
    bool connected = false;
    std::string disconnect_reason;  // why a connection was lost; empty when none was
    std::string failed_status;      // the status when it tells of a failure, drawn as an error
    // The pane whose server asked for a password: a Connect that logs in lists it there.
    std::optional<std::string> password_for_pane;
    std::string rename_draft;
    std::string new_dir_name = "new_folder";
    RemoteFormInputs inputs;
    uint64_t inputs_written = 0;  // raised when the inputs were refilled from the form
    FloatingWindowState window;
    std::shared_ptr<RemoteWindowWorker> worker = std::make_shared<RemoteWindowWorker>();
};

// Start values: host empty, the user from USERNAME, else USER, else "user", port 22, folder ".",
// replaced by last-remote.json when it names a host; the saved bookmarks; the start status.
std::shared_ptr<RemoteWindowState> new_remote_window_state(const AppSettings& settings);

// The workspace's window state, made on first use.
RemoteWindowState& remote_window(WorkspaceState& state);

// Shows the window: closes the settings window, the palette and the keymap, refills the inputs,
// reloads the bookmarks, sets the opening status, and keeps the geometry's title bar inside a
// main window of `window_w` × `window_h`.
void open_remote_connect_overlay(WorkspaceState& state, float window_w, float window_h);

// Inputs into the form: the port only when it reads as a 16-bit number; then the credential of
// the other mode is dropped (key mode: the password, password mode: the key path).
void read_remote_form_inputs(RemoteWindowState& window);

// The form into the inputs.
void write_remote_form_inputs(RemoteWindowState& window);

// One edit of an input: its text, and the form follows it (the port while it reads as a number).
void follow_remote_form_input(RemoteWindowState& window, RemoteFormField field, std::string text);

// The form saved as the first bookmark (no password); status "bookmark saved" or the error.
void save_remote_bookmark(RemoteWindowState& window);

// The bookmark's connection into the form (the password stays); the inputs are refilled.
void load_remote_bookmark(RemoteWindowState& window, size_t index);

void delete_remote_bookmark(RemoteWindowState& window, size_t index);

// The title bar at least partly inside the main window: x in [0, w − 120], y in [0, h − 40].
FloatGeom clamp_float_to_window(FloatGeom geometry, float window_w, float window_h);

}  // namespace tovimar
