/*
 * Supplies the choices of the sort and view menus and the state changes behind the path bar. The
 * menu lists and the drive fill touch no pane, while sorting and dropdown changes write into the
 * pane and then call changed().
 */
#include "pane/pane_menus.h"

namespace tovimar {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<SortMenuEntry>& sort_menu_entries() {
    static const std::vector<SortMenuEntry> entries{{"Name", SortMode::name},
                                                    {"Size", SortMode::size},
                                                    {"Modified", SortMode::modified},
                                                    {"Type", SortMode::type}};
    return entries;
}

void sort_by_column(MidColumnPanel& pane, SortMode mode) {
    PaneViewSettings& view = pane.view;
    if (view.sort_mode == mode) {
        view.ascending = !view.ascending;
    } else {
        view.sort_mode = mode;
        // From names ascending, choosing size sorts descending; choosing size again turns it
        // ascending.
        view.ascending = mode == SortMode::name;
    }
    pane.changed();
}

std::vector<ViewMenuEntry> view_menu_entries(bool local_folder) {
    std::vector<ViewMenuEntry> entries{{"Details", PaneViewMode::details},
                                       {"Grid", PaneViewMode::grid}};
    if (local_folder) entries.push_back({"File tree", PaneViewMode::file_tree});
    return entries;
}

DriveFill drive_fill(const std::optional<DiskSpace>& space) {
    if (!space || space->total == 0) return {};
    // Free space is capped at the total so that the unsigned subtraction cannot wrap: 120 free of
    // 100 counts as 0 used.
    const uint64_t used = space->total - std::min(space->free, space->total);
    const float share = float(double(used) / double(space->total));
    return {share, share > 0.85f};
}

void set_open_path_menu(MidColumnPanel& pane, bool opened, const std::string& id) {
    std::optional<std::string>& open = pane.input.open_path_menu;
    if (opened) {
        open = id;
    } else if (open == id) {
        open.reset();
    }
    pane.changed();
}

}  // namespace tovimar
