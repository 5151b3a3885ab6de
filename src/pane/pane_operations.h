#pragma once
// Pane operations the rest of the program runs on a pane: revealing a path, placing the cursor,
// selecting a new item, switching the tree view, taking a disk scan's folder size, applying the
// Yazi view settings and the menu settings, and handing the focus back to the list.

#include <string>
#include <string_view>

#include "data/app_settings.h"
#include "data/yazi_config.h"
#include "pane/mid_column_panel.h"
#include "preview/disk_scan_node.h"

namespace tovimar {

// A folder is opened; anything else opens its folder with the path as cursor and selection.
void reveal_path(MidColumnPanel& pane, const std::string& path);

// The cursor goes to the path, its folder flag read from the disk; the selection stays.
void set_cursor_to_path(MidColumnPanel& pane, const std::string& path);

// Selects the item alone, then reads the pane again.
void select_and_refresh(MidColumnPanel& pane, const PaneItemRef& item);

// Takes the menu, click and middle-click settings and the column widths of `from`, then opens
// the location, recording the history or not.
void adopt_pane_settings(MidColumnPanel& pane, const MidColumnPanel& from,
                         std::string_view location, bool record_history);

// File tree view on, or back to the Details view.
void toggle_tree_view(MidColumnPanel& pane);

// When the pane's folder is the scanned root or below it, its total from the size tree becomes
// the pane's folder size.
void take_disk_scan_size(MidColumnPanel& pane, std::string_view root, const DiskScanTree& tree);

// The fourth list column is at least this wide in line modes that show permissions or owners.
inline constexpr float kWideLineModeColumn = 96.0f;

// The Yazi view settings; the permissions, owner and "all" line modes widen the fourth column.
void apply_view_settings_to_pane(MidColumnPanel& pane, const YaziConfig& config);

// Click behaviour, the system-menu flag, the custom menu's items and the middle-click target;
// the pane is told only when one of them changed.
void apply_menu_settings(MidColumnPanel& pane, const AppSettings& settings);

void set_settings_open(MidColumnPanel& pane, bool open);

// The view focuses the list at its next frame.
void return_focus_to_list(MidColumnPanel& pane);

}  // namespace tovimar
