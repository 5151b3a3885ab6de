/*
 * Works out what the Menus page shows of the custom menu and changes its order. A drag lives in
 * `state.menu_row_drag`: the press fills it, pointer moves set `moved` and the drop target, and
 * the release empties it and reorders the scheme's items. The dragged item is looked up by id
 * again at the release, so if it has gone meanwhile nothing changes.
 */
#include "settings/menu_page_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "data/translation.h"
#include "settings/settings_save.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kCategories{{
    {"open", "Open"}, {"nav", "Navigation"}, {"clipboard", "Clipboard"}, {"modify", "Modify"},
    {"new", "New"}, {"view", "View"}, {"typex", "Type"}, {"disk", "Disk"},
    {"props", "Properties"}, {"escape", "Escape"}, {"quick", "Quick"}, {"layout", "Layout"},
}};

constexpr float kDragSlop = 4;

bool is_separator(const MenuItem& item) { return item.kind.tag == MenuItemKind::Tag::Separator; }

}  // namespace

std::string_view menu_category(const MenuItem& item) {
    if (is_separator(item)) return "separator";
    for (const auto& [group, name] : kCategories) {
        if (group == item.group) return name;
    }
    return "Other";
}

std::string_view menu_scope_name(const MenuItem& item) {
    if (is_separator(item)) return "—";
    switch (item.scope) {
        case MenuItemScope::File: return "File";
        case MenuItemScope::Folder: return "Folder";
        case MenuItemScope::FileAndFolder: return "File/Folder";
        case MenuItemScope::Blank: return "Blank";
        case MenuItemScope::Universal: return "All";
    }
    return "All";
}

// Uses the read-only lookup, as the order stays untouched until the drop. The press point is kept
// so that `track_menu_row_drag` can tell a click from a drag.
void start_menu_row_drag(WorkspaceState& state, const std::string& id, float x, float y) {
    if (state.current_settings.use_system_menu) return;
    const MenuScheme* scheme = custom_menu_scheme(state.current_settings);
    if (!scheme) return;
    const auto item = std::ranges::find(scheme->items, id, &MenuItem::id);
    if (item == scheme->items.end()) return;
    MenuRowDrag drag;
    drag.item_id = id;
    drag.label = tr(item->label);
    drag.icon_key = id;
    drag.separator = is_separator(*item);
    drag.press = std::pair{x, y};
    drag.pointer = std::pair{x, y};
    state.menu_row_drag = std::move(drag);
}

void track_menu_row_drag(WorkspaceState& state, const std::string* over, float x, float y) {
    if (!state.menu_row_drag) return;
    MenuRowDrag& drag = *state.menu_row_drag;
    if (!drag.moved) {
        const auto [px, py] = drag.press.value_or(std::pair{x, y});
        // Both distances must be under 4 for it to stay a press: (3, 3) does, (4, 0) starts the
        // drag. Once `moved` is set, coming back does not undo it.
        if (std::abs(x - px) < kDragSlop && std::abs(y - py) < kDragSlop) return;
        drag.moved = true;
    }
    drag.pointer = std::pair{x, y};
    if (!over) drag.drop_target.reset();
    else if (*over != drag.item_id) drag.drop_target = *over;
}

void finish_menu_row_drag(WorkspaceState& state, NoteNow now) {
    // Taken out first, so that each early return below also ends the drag.
    const std::optional<MenuRowDrag> drag = std::exchange(state.menu_row_drag, std::nullopt);
    if (!drag || !drag->moved || state.current_settings.use_system_menu) return;
    if (drag->drop_target == drag->item_id) return;
    MenuScheme* scheme = custom_menu_scheme_mut(state.current_settings);
    if (!scheme) return;
    auto& items = scheme->items;
    const auto dragged = std::ranges::find(items, drag->item_id, &MenuItem::id);
    if (dragged == items.end()) return;
    // Copied before the dragged element is moved from, so the comparison below sees the true old
    // order.
    const std::vector<MenuItem> before = items;
    MenuItem moving = std::move(*dragged);
    items.erase(dragged);
    auto at = items.end();
    // Searched after the erase, which shifts the items and invalidates iterators. With A B C D, A
    // dropped on C leaves B C D and lands as B A C D; a target no longer there gives `end()`, so
    // the item goes last.
    if (drag->drop_target) at = std::ranges::find(items, *drag->drop_target, &MenuItem::id);
    items.insert(at, std::move(moving));
    // Dropping A on its next neighbour B restores the old order, which needs no save and no
    // message.
    if (items == before) return;
    save_settings_and_apply(state);
    state.notes.set_status_message(tr("Menu order adjusted"), now);
}

void set_use_system_menu(WorkspaceState& state, bool on, NoteNow now) {
    AppSettings& settings = state.current_settings;
    settings.use_system_menu = on;
    if (!on) {
        // Set before the sync, which is handed these same settings; switching the system menu on
        // leaves the scheme id as it was.
        settings.active_menu_scheme = "custom-default";
        (void)sync_custom_menu_scheme(settings);
    }
    save_settings_and_apply(state);
    state.notes.set_status_message(
        tr(on ? "System default menu enabled" : "Switched to app-native menu"), now);
}

std::vector<MenuPreviewEntry> menu_preview_entries(const AppSettings& settings) {
    using Kind = MenuPreviewEntry::Kind;
    if (settings.use_system_menu)
        return {{Kind::inactive, {}, "System default menu in use (preview unavailable)"}};
    std::vector<MenuPreviewEntry> entries;
    for (const MenuItem& item : visible_custom_menu_items(settings)) {
        // Separators keep their id but get no label; group headers are left out.
        if (is_separator(item)) entries.push_back({Kind::separator, item.id, {}});
        else if (item.kind.tag != MenuItemKind::Tag::GroupHeader)
            entries.push_back({Kind::entry, item.id, item.label});
    }
    // Separators alone are no menu.
    if (std::ranges::none_of(entries, [](const auto& e) { return e.kind == Kind::entry; }))
        return {{Kind::inactive, {}, "(no visible menu items)"}};
    return entries;
}

}  // namespace tovimar
