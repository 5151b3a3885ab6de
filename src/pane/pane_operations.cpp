/*
 * Applies requests from the rest of the program to one pane, either by writing its state or
 * through the navigation functions. Those that open a place leave source, history and rows to
 * navigation and add only the selection or settings around it. Settings are merged into what the
 * pane already holds, so values they do not cover survive.
 */
#include "pane/pane_operations.h"

#include <sys/stat.h>

#include <algorithm>
#include <tuple>

#include "data/menu_schemes.h"
#include "ops/line_mode.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "preview/size_tree.h"

namespace tovimar {

namespace {

// As the rows see it: a link is never a folder.
bool is_folder_itself(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void reveal_path(MidColumnPanel& pane, const std::string& path) {
    if (is_folder_on_disk(path)) {
        navigate_pane(pane, path);
        return;
    }
    // Navigation comes first because it may replace the folder shown; the selection is then made
    // in the new one. A path without a parent is passed on as it is.
    navigate_pane(pane, PathRules::parent(path).value_or(path));
    select_single_entry(pane, PaneItemRef{path, false});
}

void set_cursor_to_path(MidColumnPanel& pane, const std::string& path) {
    pane.select.cursor = PaneItemRef{path, is_folder_itself(path)};
    pane.changed();
}

void select_and_refresh(MidColumnPanel& pane, const PaneItemRef& item) {
    select_single_entry(pane, item);
    refresh_pane(pane);
}

void adopt_pane_settings(MidColumnPanel& pane, const MidColumnPanel& from,
                         std::string_view location, bool record_history) {
    // Copied before the location opens, so the new place is shown with these settings from the
    // start.
    pane.app = from.app;
    pane.view.column_widths = from.view.column_widths;
    if (record_history) {
        navigate_pane(pane, location);
    } else {
        reopen_location(pane, location);
    }
}

void toggle_tree_view(MidColumnPanel& pane) {
    set_pane_view_mode(pane, pane.view.view_mode == PaneViewMode::file_tree
                                 ? PaneViewMode::details
                                 : PaneViewMode::file_tree);
}

void take_disk_scan_size(MidColumnPanel& pane, std::string_view root, const DiskScanTree& tree) {
    const std::string location = PathRules::key(pane.location.current_location);
    // After a scan of "/home" a pane at "/home/a" looks up its own node, while a pane at "/srv"
    // keeps the size it has.
    if (!PathRules::is_within(location, PathRules::key(root))) return;
    const std::optional<uint64_t> size = scan_node_size(tree, location);
    if (!size) return;
    pane.work.folder_bytes = *size;
    pane.work.folder_size_path = pane.location.current_location;
    pane.changed();
}

void apply_view_settings_to_pane(MidColumnPanel& pane, const YaziConfig& config) {
    apply_yazi_view_settings(pane.view, config);
    std::vector<float>& widths = pane.view.column_widths;
    // A list with fewer than four widths is left alone. The maximum only widens: 64 becomes 96, a
    // column dragged to 120 stays.
    if (linemode_shows_permissions(pane.view.line_mode) && widths.size() > 3) {
        widths[3] = std::max(widths[3], kWideLineModeColumn);
    }
    pane.changed();
}

void apply_menu_settings(MidColumnPanel& pane, const AppSettings& settings) {
    // One model serves every pane: a drag's live copy-or-move choice reads it there.
    if (pane.pane_selection) {
        // Set before the early return below, because this flag is not among the compared fields.
        pane.pane_selection->set_pane_drops_copy(settings.cross_pane_drag == CrossPaneDrag::Copy);
    }
    PaneAppSettings app = pane.app;
    app.single_click_opens = settings.pane_click == PaneClick::Open;
    app.use_system_menu = settings.use_system_menu;
    app.context_menu_items = visible_custom_menu_items(settings);
    app.middle_click_other_pane = settings.middle_click_folder == "other_pane";
    // A setting added above must be listed here too, or a change to it alone would be lost in the
    // early return.
    const auto menu_fields = [](const PaneAppSettings& a) {
        return std::tie(a.single_click_opens, a.use_system_menu, a.context_menu_items,
                        a.middle_click_other_pane);
    };
    if (menu_fields(app) == menu_fields(pane.app)) return;
    pane.app = std::move(app);
    pane.changed();
}

void set_settings_open(MidColumnPanel& pane, bool open) {
    pane.app.settings_window_open = open;
    pane.changed();
}

void return_focus_to_list(MidColumnPanel& pane) {
    pane.input.focus_request = true;
    pane.changed();
}

}  // namespace tovimar
