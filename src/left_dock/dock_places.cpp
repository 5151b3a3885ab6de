/*
 * Carries what is opened in the dock to the pane or the workspace, with dock_active_pane as the
 * one lookup of the pane. A place is sorted by its text alone, a shortcut by its folder flag.
 * Opening a folder without a pane does nothing, while a file starts without needing one. The
 * dock's copy of the active folder comes from the same lookup.
 */
#include "left_dock/dock_places.h"

#include "left_dock/shortcut_launch.h"
#include "pane/pane_navigation.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// The slash test keeps folders whose name ends in a colon out: "trash:" is a request, "/srv/a:" is
// a folder.
bool is_request_text(const std::string& place) {
    return !place.empty() && place.back() == ':' && place.find('/') == std::string::npos;
}

}  // namespace

PanePtr dock_active_pane(const DockPanes& panes) {
    if (!panes.center) return nullptr;
    if (PanePtr pane = panes.center->pane_entity_by_id(panes.selection.active_pane_id)) return pane;
    std::vector<PanePtr> all = panes.center->pane_entities_in_tree_order();
    return all.empty() ? nullptr : all.front();
}

std::string active_pane_path(const DockPanes& panes) {
    PanePtr pane = dock_active_pane(panes);
    return pane ? pane->location.current_location : std::string();
}

bool refresh_active_folder(LeftDockModel& dock, const DockPanes& panes) {
    std::string folder = active_pane_path(panes);
    // Stopping at an equal folder makes frequent calls cheap: observers are notified on a real
    // change.
    if (folder == dock.active_folder) return false;
    dock.active_folder = std::move(folder);
    notify(dock);
    return true;
}

void launch_dock_shortcut(const LeftDockModel& dock, const DockPanes& panes, const std::string& path,
                          bool is_dir) {
    // The lookup is by exact text, so `path` must be spelled as it was put into the missing set.
    if (dock.missing_paths.contains(path)) return;
    if (is_dir) {
        if (PanePtr pane = dock_active_pane(panes)) navigate_pane_local(*pane, path);
        return;
    }
    launch_file_in_background(path);
}

void open_dock_place(const DockPanes& panes, const std::string& place) {
    if (is_request_text(place)) {
        panes.selection.request_location(place);
        return;
    }
    if (PanePtr pane = dock_active_pane(panes)) navigate_pane_local(*pane, place);
}

bool paths_equal_loose(std::string_view a, std::string_view b) {
    // Two empty texts are unequal too, so two unset paths do not pass for the same place.
    if (a.empty() || b.empty()) return false;
    return PathRules::key(a) == PathRules::key(b);
}

std::string dock_tree_root(const DockPanes& panes) {
    PanePtr pane = dock_active_pane(panes);
    if (!pane) return "/";
    const std::string& label = pane->location.root_label;
    // A label that starts with "/" is the path of a local drive; another label is no path, so the
    // pane's location serves as the root.
    if (!label.empty() && label.front() == '/') return PathRules::folder_location(label);
    return pane->location.current_location;
}

}  // namespace tovimar
