#pragma once
// How the dock reaches the panes: the active pane (the pane model's active id looked up in the
// centre area, else the first pane in tree order), opening a folder there, launching a
// shortcut, handing a place request ("remote:", "trash:", "savedsearch:") to the workspace, and
// the Tree tab's root and the rail's drive by the active pane.

#include <string>
#include <string_view>

#include "left_dock/left_dock_model.h"
#include "workspace/center_shell.h"

namespace tovimar {

struct DockPanes {
    PaneSelection& selection;
    const CenterShell* center = nullptr;
};

PanePtr dock_active_pane(const DockPanes& panes);
// The active pane's current folder; "" without a pane.
std::string active_pane_path(const DockPanes& panes);
// Keeps `active_folder` up to date; true when it changed.
bool refresh_active_folder(LeftDockModel& dock, const DockPanes& panes);

// Folders open in the active pane; other targets start on a worker; a missing target does nothing.
void launch_dock_shortcut(const LeftDockModel& dock, const DockPanes& panes, const std::string& path,
                          bool is_dir);
// A request text (ends with ":") goes to the workspace; a folder opens in the active pane.
void open_dock_place(const DockPanes& panes, const std::string& place);

// Equal after trimming trailing "/" ("/" stays "/"), exact case; an empty text equals nothing.
bool paths_equal_loose(std::string_view a, std::string_view b);

// The Tree tab's root: the drive of the active pane ("/" for most local folders, "/media/x/" on a
// mounted drive), its current location when that is not on a local drive, "/" without a pane.
std::string dock_tree_root(const DockPanes& panes);

}  // namespace tovimar
