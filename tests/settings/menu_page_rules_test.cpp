/*
 * Runs the rules behind the menu settings page on the live settings of a command fixture:
 * reordering rows by drag, adding and deleting separators, the preview and the names shown for a
 * row. Most tests change the state through the page's functions and then compare the item ids in
 * order, since that order is the menu. The status line is checked where an action reports itself.
 */
#include "settings/menu_page_rules.h"

#include <gtest/gtest.h>

#include "commands/command_fixture.h"
#include "data/app_settings.h"
#include "settings/settings_controls.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

// Lists the item ids in menu order as copies, so a list taken before a change can be compared
// afterwards. The settings must hold a custom scheme, because the pointer is used unchecked.
std::vector<std::string> ids(const AppSettings& settings) {
    std::vector<std::string> out;
    for (const MenuItem& item : custom_menu_scheme(settings)->items) out.push_back(item.id);
    return out;
}

// Plays a whole drag in the order the state needs: start, track, finish. The pointer goes from 100
// to 20, far beyond the 4 px that count as a plain press. A null target stands for the tail below
// the last row.
void drag(WorkspaceState& state, const std::string& id, const std::string* onto) {
    start_menu_row_drag(state, id, 10, 100);
    track_menu_row_drag(state, onto, 10, 20);
    finish_menu_row_drag(state, note_now());
}

TEST(MenuPageRules, ARowDraggedOntoTheFirstGoesFirstAndOntoTheTailGoesLast) {
    CommandFixture f;
    const std::vector<std::string> start = ids(f.state.current_settings);
    ASSERT_GE(start.size(), 3u);
    // With rows a, b, c this gives c, a, b: the dragged row takes the first place and the old
    // first row moves down by one.
    drag(f.state, start[2], &start[0]);
    std::vector<std::string> now = ids(f.state.current_settings);
    EXPECT_EQ(now[0], start[2]);
    EXPECT_EQ(now[1], start[0]);
    EXPECT_EQ(f.status(), "Menu order adjusted");
    drag(f.state, start[2], nullptr);
    EXPECT_EQ(ids(f.state.current_settings).back(), start[2]);

    // A press and release within 4 px changes nothing.
    const std::vector<std::string> before = ids(f.state.current_settings);
    start_menu_row_drag(f.state, before[1], 10, 100);
    // Both axes move by 3, a straight-line distance of about 4.24, so a limit of 4 on that
    // distance would fail here. The target is another row, which means only the short movement
    // keeps the order as it was.
    track_menu_row_drag(f.state, &before[0], 13, 97);
    finish_menu_row_drag(f.state, note_now());
    EXPECT_EQ(ids(f.state.current_settings), before);
    EXPECT_FALSE(f.state.menu_row_drag.has_value());
}

TEST(MenuPageRules, DeletingASeparatorRemovesEveryItemOfItsIdAndNewOnesNeverRepeat) {
    CommandFixture f;
    const std::string first = ids(f.state.current_settings)[0];
    insert_menu_separator_below(f.state, first, note_now());
    insert_menu_separator_below(f.state, first, note_now());
    const std::vector<std::string> with = ids(f.state.current_settings);
    EXPECT_NE(with[1], with[2]);
    MenuScheme* scheme = custom_menu_scheme_mut(f.state.current_settings);
    // Appending an element of the same vector is allowed: push_back handles a source that lies
    // inside the vector even when it reallocates.
    scheme->items.push_back(scheme->items[1]);  // a stored copy sharing the id
    delete_menu_separator(f.state, with[1], note_now());
    EXPECT_EQ(std::ranges::count(ids(f.state.current_settings), with[1]), 0);
    // Deletion goes by id, so the other separator stays although it was inserted below the same
    // row.
    EXPECT_EQ(std::ranges::count(ids(f.state.current_settings), with[2]), 1);
}

TEST(MenuPageRules, ThePreviewFollowsTheSystemMenuAndTheVisibleItems) {
    CommandFixture f;
    AppSettings& s = f.state.current_settings;
    set_use_system_menu(f.state, true, note_now());
    EXPECT_EQ(f.status(), "System default menu enabled");
    ASSERT_EQ(menu_preview_entries(s).size(), 1u);
    EXPECT_EQ(menu_preview_entries(s)[0].label, "System default menu in use (preview unavailable)");
    const std::vector<std::string> before = ids(s);
    move_menu_item(f.state, before[0], +1);  // refused while the system menu rules
    EXPECT_EQ(ids(s), before);
    set_use_system_menu(f.state, false, note_now());
    EXPECT_EQ(f.status(), "Switched to app-native menu");
    // With every item hidden the preview still has one entry, a line saying so, and isn't an empty
    // list.
    for (MenuItem& item : custom_menu_scheme_mut(s)->items) item.visible = false;
    ASSERT_EQ(menu_preview_entries(s).size(), 1u);
    EXPECT_EQ(menu_preview_entries(s)[0].label, "(no visible menu items)");
}

TEST(MenuPageRules, CategoriesAndScopes) {
    MenuItem item;
    item.group = "clipboard";
    EXPECT_EQ(menu_category(item), "Clipboard");
    item.group = "unheard-of";
    EXPECT_EQ(menu_category(item), "Other");
    item.scope = MenuItemScope::FileAndFolder;
    EXPECT_EQ(menu_scope_name(item), "File/Folder");
    // The group and scope set above are still in place, so this shows that the separator kind
    // overrides both.
    item.kind.tag = MenuItemKind::Tag::Separator;
    EXPECT_EQ(menu_category(item), "separator");
    EXPECT_EQ(menu_scope_name(item), "—");
}

}  // namespace
}  // namespace tovimar
