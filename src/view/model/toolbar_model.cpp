/*
 * Describes the toolbar and its menus as plain data, and decides what moves out of a row that is
 * too narrow. toolbar_buttons gives the wide or the narrow row; the narrow one ends in "tb-more".
 * toolbar_give_way measures a row against the room and returns the ids to move, which
 * more_menu_moved_entries turns into menu entries. The sort and layout menus are built from a
 * column key and a captured layout, so they need no access to the live workspace.
 */
#include "view/model/toolbar_model.h"

#include <algorithm>
#include <array>

#include "data/translation.h"
#include "workspace/split_tree.h"

namespace tovimar {
namespace {

// The label is stored as given, without translation, unlike the tooltips in toolbar_buttons.
ToolbarMenuEntry entry(std::string id, std::string_view label, std::string icon_id) {
    return {.id = std::move(id), .label = std::string(label), .icon_id = std::move(icon_id)};
}

// A separator is an entry with every field at its default, so it has neither id nor label.
ToolbarMenuEntry separator() { return {}; }

}  // namespace

// The number in each spec is its group, and buttons of one group stand side by side.
std::vector<ToolbarButtonSpec> toolbar_buttons(bool wide, bool hidden_shown) {
    std::vector<ToolbarButtonSpec> row = {
        {"back", 1, tr("Back")},
        {"forward", 1, tr("Forward")},
        {"up", 1, tr("Up")},
        {"refresh", 1, tr("Refresh")},
        {"cut", 2, tr("Cut")},
        {"copy", 2, tr("Copy")},
        {"paste", 2, tr("Paste")},
        {"rename", 2, tr("Rename")},
        {"delete", 2, tr("Recycle")},
        // The shortcut part stays as it is in every language.
        {"undo", 3, tr("Undo") + "  Ctrl+Z"},
        {"redo", 3, tr("Redo") + "  Ctrl+Y"},
        {"tb-create-new-folder", 3, tr("New folder  Ctrl+Shift+N")},
        {"tb-create-more", 3, {}},
    };
    if (wide) row.push_back({"tb-organize", 3, {}});
    row.push_back({"toggle-hidden", 4, tr(hidden_shown ? "hide . items" : "show . items")});
    row.push_back({"view-details", 4, tr("Details view")});
    row.push_back({"view-grid", 4, tr("Grid view")});
    row.push_back({"view-tree", 4, tr("File tree view")});
    row.push_back({"sort-menu", 4, tr("Sort")});
    row.push_back({"layout", 4, tr("Layout")});
    // The narrow row stops here. The four tools of group 5 that it lacks are the ones
    // more_menu_tool_entries lists.
    if (!wide) {
        row.push_back({"tb-more", 4, {}});
        return row;
    }
    row.push_back({"remote", 5, tr("Remote / SFTP")});
    row.push_back({"scan", 5, tr("Disk usage")});
    row.push_back({"quick-look", 5, tr("Quick look") + "  Ctrl+Shift+P"});
    row.push_back({"shell", 5, tr("Shell command") + "  :"});
    return row;
}

std::vector<ToolbarMenuEntry> new_menu_entries() {
    return {
        entry("new-file", "New file", "new-file"),
        entry("bulk-create", "Bulk create", "add-group"),
        separator(),
        entry("symlink", "Symlink", "create-shortcut"),
        entry("hard-link", "Hard link", "create-shortcut"),
        entry("relative-symlink", "Relative symlink", "create-shortcut"),
    };
}

// The index in kColumns is the sort key, so its order must match the numbers column_sort_key
// returns: 0 name, 1 size, 2 modified, 3 type. An empty column_key equals no index and leaves all
// four unchecked.
std::vector<ToolbarMenuEntry> sort_menu_entries(std::optional<size_t> column_key) {
    static constexpr std::array<std::array<const char*, 2>, 4> kColumns{{
        {"sort-name", "Name"},
        {"sort-size", "Size"},
        {"sort-modified", "Modified"},
        {"sort-type", "Type"},
    }};
    std::vector<ToolbarMenuEntry> entries;
    for (size_t key = 0; key < kColumns.size(); ++key) {
        ToolbarMenuEntry item = entry(kColumns[key][0], kColumns[key][1], {});
        item.checkable = true;
        item.checked = column_key == key;
        entries.push_back(std::move(item));
    }
    return entries;
}

// Copies the pane count and dock states into plain values, so later changes to the docks do not
// alter a menu built from the capture.
LayoutMenuCapture capture_layout_menu(size_t pane_count, const DockLayout& docks) {
    return {pane_count, docks.is_open(DockPlacement::left), docks.is_open(DockPlacement::right),
            docks.is_open(DockPlacement::bottom)};
}

std::vector<ToolbarMenuEntry> layout_menu_entries(const LayoutMenuCapture& capture) {
    // At kMaxPanes all four add entries are disabled together; the entries to close and equalize
    // panes do not depend on this.
    const bool can_add = capture.pane_count < kMaxPanes;
    auto add = [&](const char* id, std::string_view label) {
        ToolbarMenuEntry item = entry(id, label, id);
        item.enabled = can_add;
        return item;
    };
    auto dock = [](const char* id, std::string_view label, bool open) {
        ToolbarMenuEntry item = entry(id, label, id);
        item.checkable = true;
        item.checked = open;
        return item;
    };
    ToolbarMenuEntry heading{.label = "Add pane", .is_label = true};
    return {
        heading,
        add("layout-add-left", "Left"),
        add("layout-add-right", "Right"),
        add("layout-add-up", "Above"),
        add("layout-add-down", "Below"),
        separator(),
        entry("layout-close", "Close pane", "layout-close"),
        entry("layout-equalize", "Equalize panes", "layout-equalize"),
        separator(),
        dock("layout-toggle-left", "Side dock", capture.left_open),
        dock("layout-toggle-right", "Preview dock", capture.right_open),
        dock("layout-toggle-bottom", "Bottom dock", capture.bottom_open),
    };
}

std::vector<ToolbarMenuEntry> more_menu_tool_entries() {
    return {
        entry("more-remote", "Remote / SFTP", "remote"),
        entry("more-scan", "Disk usage", "scan"),
        entry("more-quick-look", "Quick look", "quick-look"),
        entry("more-shell", "Shell command", "shell"),
    };
}

namespace {

// The first id listed gives way first. Back, forward, up, refresh and "tb-more" are not listed, so
// they stay in the row however little room there is.
constexpr std::string_view kGiveWayOrder[] = {
    "layout", "sort-menu", "view-tree", "view-grid", "view-details", "toggle-hidden",
    "tb-create-split", "redo", "undo", "delete", "rename", "paste", "copy", "cut",
};

// Each shown item is compared with the previous shown one, so hidden items cost neither width nor
// gap. Widths of 30 in groups 1, 1 and 2, with a gap of 2 and a separator of 9, give 30 + 2 + 30 +
// 9 + 30 = 101; hiding the second leaves 69.
int row_width(const std::vector<ToolbarRowItem>& row, const std::vector<bool>& shown,
              const ToolbarSpacing& spacing) {
    int width = 0;
    std::optional<uint8_t> group;
    for (size_t i = 0; i < row.size(); ++i) {
        if (!shown[i]) continue;
        if (group) width += *group == row[i].group ? spacing.button_gap : spacing.separator;
        group = row[i].group;
        width += row[i].width;
    }
    return width;
}

}  // namespace

// Works in stages: a row that fits, or has no "tb-more" button to take the overflow, is left as it
// is; next that button loses its text; then buttons leave one id at a time.
ToolbarGiveWay toolbar_give_way(const std::vector<ToolbarRowItem>& row,
                                const ToolbarSpacing& spacing, int room) {
    ToolbarGiveWay give_way;
    const auto more =
        std::find_if(row.begin(), row.end(), [](const auto& item) { return item.id == "tb-more"; });
    std::vector<bool> shown(row.size(), true);
    if (more == row.end() || row_width(row, shown, spacing) <= room) return give_way;
    // The copy changes only the width of "tb-more", so the indexes still match those of row and
    // shown.
    std::vector<ToolbarRowItem> narrowed = row;
    narrowed[static_cast<size_t>(more - row.begin())].width = spacing.more_without_text;
    give_way.more_text = false;
    for (const std::string_view id : kGiveWayOrder) {
        // Measuring before each removal stops at the first row that fits. If the list runs out,
        // the result may still be wider than the room.
        if (row_width(narrowed, shown, spacing) <= room) break;
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i].id == id) shown[i] = false;
        }
    }
    // Walking the row, not kGiveWayOrder, lists the moved ids in toolbar order, which becomes
    // their menu order.
    for (size_t i = 0; i < row.size(); ++i) {
        if (!shown[i]) give_way.moved.push_back(row[i].id);
    }
    return give_way;
}

// The "more-" prefix keeps a menu entry's id apart from its button's, while the icon keeps the
// button's id. An id that matches no case adds nothing.
std::vector<ToolbarMenuEntry> more_menu_moved_entries(const std::vector<std::string>& moved,
                                                      bool hidden_shown) {
    static const std::pair<std::string_view, std::string_view> kLabels[] = {
        {"cut", "Cut"},
        {"copy", "Copy"},
        {"paste", "Paste"},
        {"rename", "Rename"},
        {"delete", "Recycle"},
        {"undo", "Undo"},
        {"redo", "Redo"},
        {"view-details", "Details view"},
        {"view-grid", "Grid view"},
        {"view-tree", "File tree view"},
        {"sort-menu", "Sort"},
        {"layout", "Layout"},
    };
    std::vector<ToolbarMenuEntry> entries;
    for (const std::string& id : moved) {
        // This one button stands for two actions, so it becomes two entries.
        if (id == "tb-create-split") {
            entries.push_back(entry("more-tb-create-new-folder", "New folder", "tb-create-new-folder"));
            entries.push_back(entry("more-tb-create-more", "New", "tb-create-more"));
        } else if (id == "toggle-hidden") {
            // The label depends on the current state, so this id is handled here and not in the
            // fixed kLabels table.
            entries.push_back(
                entry("more-toggle-hidden", hidden_shown ? "hide . items" : "show . items", id));
        }
        for (const auto& [button, label] : kLabels) {
            if (button == id) entries.push_back(entry("more-" + id, label, id));
        }
    }
    return entries;
}

// A mode without a column of its own gives no key, so sort_menu_entries checks nothing.
std::optional<size_t> column_sort_key(SortMode mode) {
    switch (mode) {
        case SortMode::name: return 0;
        case SortMode::size: return 1;
        case SortMode::modified: return 2;
        case SortMode::type: return 3;
        default: return std::nullopt;
    }
}

}  // namespace tovimar
