#pragma once
// The Menus page's rules: an item's category and scope names, the grip drag that reorders the
// custom menu, the system-menu switch and the preview of the menu the panes would show.

#include <string>
#include <string_view>
#include <vector>

#include "data/menu_schemes.h"
#include "ops/notifications.h"

namespace tovimar {

struct AppSettings;
struct WorkspaceState;

// English keys: "Open", "Navigation", … by group, "Other" for an unknown group, "separator".
std::string_view menu_category(const MenuItem& item);
// "File", "Folder", "File/Folder", "Blank", "All"; "—" for a separator.
std::string_view menu_scope_name(const MenuItem& item);

// A press on the grip of `id` starts a drag at (x, y); nothing while the system menu is in use.
void start_menu_row_drag(WorkspaceState& state, const std::string& id, float x, float y);
// The pointer at (x, y) over the row `over` (none: the tail after the last row).
void track_menu_row_drag(WorkspaceState& state, const std::string* over, float x, float y);
// The release: the dragged item lands before the drop target, or last without one.
void finish_menu_row_drag(WorkspaceState& state, NoteNow now);

// "menu-use-system": on says "System default menu enabled"; off takes the custom scheme again,
// synced with the catalogue, and says "Switched to app-native menu".
void set_use_system_menu(WorkspaceState& state, bool on, NoteNow now);

struct MenuPreviewEntry {
    enum class Kind { entry, separator, inactive };
    Kind kind;
    std::string id;     // chooses the icon
    std::string label;  // English key
};

std::vector<MenuPreviewEntry> menu_preview_entries(const AppSettings& settings);

}  // namespace tovimar
