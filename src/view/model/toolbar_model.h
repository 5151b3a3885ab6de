#pragma once
// The toolbar row and its drop-down menus as data: which buttons show (the wide layout adds
// "tb-organize" and the tool group, the narrow one "tb-more"), their groups and tooltips, and
// the entries of the New, Sort, Layout and More menus with the state captured when a menu opens.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pane/sort_mode.h"
#include "workspace/dock_layout.h"

namespace tovimar {

struct ToolbarButtonSpec {
    std::string id;
    uint8_t group = 1;        // 1 navigation … 5 tools; "tb-more" counts as group 4
    std::string tooltip;      // translated; empty for the menu buttons that have none
    bool operator==(const ToolbarButtonSpec&) const = default;
};

// The row left to right; the separators fall between buttons of different groups.
std::vector<ToolbarButtonSpec> toolbar_buttons(bool wide, bool hidden_shown);

struct ToolbarMenuEntry {
    std::string id;     // the entry's objectName; empty for separators and labels
    std::string label;  // untranslated; empty for a separator
    std::string icon_id;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    bool is_label = false;  // a heading that cannot be chosen
    bool operator==(const ToolbarMenuEntry&) const = default;
};

// "New file", "Bulk create", separator, "Symlink", "Hard link", "Relative symlink".
std::vector<ToolbarMenuEntry> new_menu_entries();

// "Name", "Size", "Modified", "Type" (ids "sort-name" …), the one of `column_key` checked.
std::vector<ToolbarMenuEntry> sort_menu_entries(std::optional<size_t> column_key);

// The pane count and the dock flags as the menu opened: the "Add pane" entries are disabled at
// six panes, the dock entries checked while their dock is open.
struct LayoutMenuCapture {
    size_t pane_count = 1;
    bool left_open = false;
    bool right_open = false;
    bool bottom_open = false;
};
std::vector<ToolbarMenuEntry> layout_menu_entries(const LayoutMenuCapture& capture);
LayoutMenuCapture capture_layout_menu(size_t pane_count, const DockLayout& docks);

// The tool buttons' entries of the More menu (after the label "Organize", the Organize entries
// and a separator): ids "more-remote", "more-scan", "more-quick-look", "more-shell".
std::vector<ToolbarMenuEntry> more_menu_tool_entries();

// One piece of the row as it is laid out: a button, or the "tb-create-split" pair as one.
struct ToolbarRowItem {
    std::string id;
    uint8_t group = 1;
    int width = 0;  // px
};

// How the narrow row gives way when it is wider than its room: first "tb-more" drops its text
// (icon and chevron stay), then buttons leave the row for the More menu one by one, view group
// from its right end first, then create and history, then edit; navigation and "tb-more" stay.
// A group left empty takes its separator with it.
struct ToolbarGiveWay {
    bool more_text = true;
    std::vector<std::string> moved;  // in row order
    bool operator==(const ToolbarGiveWay&) const = default;
};
struct ToolbarSpacing {
    int button_gap = 2;
    int separator = 13;
    int more_without_text = 0;  // the width of "tb-more" as icon and chevron
};
ToolbarGiveWay toolbar_give_way(const std::vector<ToolbarRowItem>& row,
                                const ToolbarSpacing& spacing, int room);

// The More menu's entries for buttons that gave way ("more-{id}", icon id the button's id),
// in row order: "tb-create-split" stands for "New folder" and the New menu.
std::vector<ToolbarMenuEntry> more_menu_moved_entries(const std::vector<std::string>& moved,
                                                      bool hidden_shown);

// The column-sort key (0 name, 1 size, 2 modified, 3 type) of a sort mode; none for the modes
// no column stands for.
std::optional<size_t> column_sort_key(SortMode mode);

}  // namespace tovimar
