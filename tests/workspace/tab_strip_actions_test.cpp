/*
 * Runs the presses, clicks, drops and menu commands of the tab strip on a WorkspaceFixture and
 * checks the labels, the active tab and what is left in the state. Callers pass a tab's index,
 * while a rename, a tint and a close request hold the tab's id and so do not depend on its place.
 * A drag is kept in the state as a source and a target until the drop clears both.
 */
#include "workspace/tab_strip_actions.h"

#include <gtest/gtest.h>

#include "workspace_test_support.h"

namespace tovimar {
namespace {

using testing::WorkspaceFixture;

TEST(TabStripActions, ADoubleClickRenamesAndAClickOnAnotherTabCommitsAndSwitches) {
    WorkspaceFixture f;
    f.open_tabs(3);
    // The last argument is the click count: one press starts no rename, the second does.
    press_tab(f.state, 0, 1);
    EXPECT_FALSE(f.state.tab_rename_target);
    press_tab(f.state, 0, 2);
    EXPECT_EQ(f.state.tab_rename_target, f.shell().tabs[0].id);
    f.state.tab_rename_text = "work";
    press_tab(f.state, 0, 1);  // a press on the renamed tab keeps the rename
    EXPECT_EQ(f.state.tab_rename_target, f.shell().tabs[0].id);
    press_tab(f.state, 1, 1);
    click_tab(f.state, 1);
    EXPECT_FALSE(f.state.tab_rename_target);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"work", "tab2", "tab3"}));
    EXPECT_EQ(f.shell().active, 1u);
}

TEST(TabStripActions, AddSavesTheWorkspaceToo) {
    WorkspaceFixture f;
    // The fixture starts with one tab, so the new one is "tab2" and becomes the active one.
    add_workspace_tab(f.state);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab2"}));
    EXPECT_EQ(f.shell().active, 1u);
    EXPECT_TRUE(f.state.center_change.workspace_save);
}

TEST(TabStripActions, DroppingMovesToTheTargetAndEndsTheDrag) {
    WorkspaceFixture f;
    f.open_tabs(4);
    f.state.tab_drag_source = 0;
    EXPECT_TRUE(set_tab_drop_target(f.state, 3));
    // The result tells whether the target changed, so naming the same one again gives false.
    EXPECT_FALSE(set_tab_drop_target(f.state, 3));
    // The target is the gap before a tab, counted before the move: gap 3 lies before tab4, and
    // once tab1 is taken out it lands at index 2.
    drop_dragged_tab(f.state, 0);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab2", "tab3", "tab1", "tab4"}));
    EXPECT_FALSE(f.state.tab_drag_source);
    EXPECT_FALSE(f.state.tab_drop_target);

    drop_dragged_tab(f.state, 0);  // no target: nothing moves
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab2", "tab3", "tab1", "tab4"}));
    // One past the last index is the gap at the end. The earlier drop cleared the drag source, so
    // the moved tab is the one given by the argument.
    set_tab_drop_target(f.state, 4);
    drop_dragged_tab(f.state, 0);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab3", "tab1", "tab4", "tab2"}));
}

TEST(TabStripActions, MenuCommands) {
    WorkspaceFixture f;
    f.open_tabs(5);
    run_tab_menu_command(f.state, TabMenuCommand::toggle_pin, 1);
    run_tab_menu_command(f.state, TabMenuCommand::toggle_pin, 3);
    // Pinned tabs survive: tab2 and tab4 stay beside the chosen tab3, and tab1 and tab5 go.
    // Pinning has not moved any tab, so the indexes still fit.
    run_tab_menu_command(f.state, TabMenuCommand::close_others, 2);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab2", "tab3", "tab4"}));
    // The copy goes right after its original and keeps the label without a number.
    run_tab_menu_command(f.state, TabMenuCommand::duplicate, 0);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab2", "tab2", "tab3", "tab4"}));
    set_tab_tint_from_menu(f.state, 2, "#4fab97");
    EXPECT_EQ(f.shell().tints.at(f.shell().tabs[2].id), "#4fab97");
    // No colour removes the entry instead of storing an empty one.
    set_tab_tint_from_menu(f.state, 2, std::nullopt);
    EXPECT_TRUE(f.shell().tints.empty());
    run_tab_menu_command(f.state, TabMenuCommand::rename, 0);
    EXPECT_FALSE(f.state.tab_rename_target);  // pinned
    // Closing from the menu leaves a request with the tab's id; the tab is still in its place when
    // this is checked.
    run_tab_menu_command(f.state, TabMenuCommand::close, 2);
    EXPECT_EQ(f.state.pane_selection->tab_close_request, f.shell().tabs[2].id);
}

}  // namespace
}  // namespace tovimar
