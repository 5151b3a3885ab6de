#pragma once
// Every change of what a pane shows: a location text (a local path, or "sftp://", "ssh://",
// "archive://", "search://") picks the source, is normalised and recorded in the history; going
// up, to a drive, opening an entry, refreshing and switching the view mode. Every operation runs
// on the UI thread and ends in the pane's change callback.

#include <optional>
#include <string>
#include <string_view>

#include "pane/mid_column_panel.h"

namespace tovimar {

// Opens any location text and records the place being left in the history. A remote text
// with a password keeps it only in the pane's connection.
void navigate_pane(MidColumnPanel& pane, std::string_view location);

// Opens a place of the local file system (places rows, home and the other go-to folders, paths
// handed over by the desktop) also from a remote pane, whose own paths would name the server's
// folders; a text with a scheme opens as `navigate_pane` opens it.
void navigate_pane_local(MidColumnPanel& pane, std::string_view location);

// Opens a location text without recording history, visiting frecency or starting the
// folder-size walk (history steps, a pane taking over another's location, the search input).
void reopen_location(MidColumnPanel& pane, std::string_view location);

// Switches to a remote folder; `record` is false when re-opening.
void open_remote_in_pane(MidColumnPanel& pane, RemoteTarget target, bool record = true);

// Switches to search results; `record` is false when re-opening.
void open_search_in_pane(MidColumnPanel& pane, std::string query, std::optional<std::string> scope,
                         bool record = true);

// Leaves a remote, archive or search source; results still on their way are dropped.
void reset_source_to_local(MidColumnPanel& pane);

// One level up; false when there is nothing above (search results, "/").
bool go_to_parent(MidColumnPanel& pane);

// Opens a drive given as its mount point ("/media/usb" opens "/media/usb/").
void go_to_drive(MidColumnPanel& pane, std::string_view drive);

// Enter or double click on an entry: folders open, ZIP files open as archives, other local
// files go to the desktop's default application.
void open_pane_entry(MidColumnPanel& pane, const std::string& path, bool is_dir);

// Reads again what the pane shows.
void refresh_pane(MidColumnPanel& pane);

void set_pane_view_mode(MidColumnPanel& pane, PaneViewMode mode);

// Makes the pane the active pane of the shared model.
void announce_active_pane(MidColumnPanel& pane);

// A location chosen in one of the pane's own menus (path popup, menu-scheme popup): the pane
// becomes active, then goes there.
void navigate_from_pane_menu(MidColumnPanel& pane, std::string_view location);

// The workspace saw the folder change (after tasks and operations): the next watch tick
// re-reads it.
void mark_folder_changed(MidColumnPanel& pane);

// "sftp://{user@}{host}:{port}{path}"; never the password.
std::string format_remote_display_path(const RemoteTarget& target);

// The first breadcrumb of a local path: the drive holding it, "/" for most paths.
std::string local_root_label(std::string_view path);

}  // namespace tovimar
