#pragma once
// What the path bar's small menus offer and do: the sort menu, the View menu, the fill of a
// drive's bar, and which of the bar's dropdowns is open.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pane/mid_column_panel.h"
#include "platform/mounts.h"

namespace tovimar {

struct SortMenuEntry {
    std::string_view label;  // translation key
    SortMode mode;
};
// Name, Size, Modified, Type.
const std::vector<SortMenuEntry>& sort_menu_entries();

// The same mode again flips the direction; another mode starts ascending only for names. Not
// written to the Yazi configuration.
void sort_by_column(MidColumnPanel& pane, SortMode mode);

struct ViewMenuEntry {
    std::string_view label;  // translation key
    PaneViewMode mode;
    bool operator==(const ViewMenuEntry&) const = default;
};
// Details, Grid, and File tree only for a local folder.
std::vector<ViewMenuEntry> view_menu_entries(bool local_folder);

// A drive's bar: the used share 0..1 (0 when the size is unknown) and whether it warns (more than
// 85 % used).
struct DriveFill {
    float used = 0.0f;
    bool warn = false;
    bool operator==(const DriveFill&) const = default;
};
DriveFill drive_fill(const std::optional<DiskSpace>& space);

// A dropdown of the bar opened (its id becomes the open one) or closed (cleared only while it
// is still the open one).
void set_open_path_menu(MidColumnPanel& pane, bool opened, const std::string& id);

}  // namespace tovimar
