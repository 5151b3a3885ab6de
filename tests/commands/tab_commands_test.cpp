/*
 * Drives tab and pane commands through a real workspace and checks the labels, the active index,
 * the status text and the change flags they leave. Most tests start from three tabs with the last
 * one active, and each step works on the order left by the step before. Plain letters give way
 * when an input owns the keyboard, while the chords go on working. Refused commands must leave
 * tabs and panes as they were.
 */
#include "commands/tab_commands.h"

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "workspace/tab_rename.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

// Adds two tabs to the first one, then clears the change flags and the status, so a test sees only
// what its own actions caused.
struct TabFixture : CommandFixture {
    TabFixture() {
        act(Action::WiredNewTabChord);
        act(Action::WiredNewTabChord);
        state.center_change = {};
        state.notes.set_status_message("", note_now());
    }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const WorkspaceTab& tab : shell().tabs) out.push_back(tab.label);
        return out;
    }
};

TEST(TabCommands, DigitsBeyondTheLastTabDoNothingSilently) {
    TabFixture f;
    ASSERT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab2", "tab3"}));
    f.act(Action::SwitchTab1);
    EXPECT_EQ(f.shell().active, 0u);
    EXPECT_EQ(f.status(), "switched to tab 1");
    EXPECT_TRUE(f.state.center_change.workspace_save);
    f.state.notes.set_status_message("", note_now());
    for (Action action : {Action::SwitchTab9, Action::SwitchTabAlt9}) {
        // Cleared on each round, so a flag left by the other digit action cannot hide or cause a
        // failure.
        f.state.center_change = {};
        f.act(action);
        EXPECT_EQ(f.shell().active, 0u);
        EXPECT_EQ(f.status(), "");
        // Tab 9 does not exist, so there is no message and nothing to save either.
        EXPECT_FALSE(f.state.center_change.any());
    }
    f.act(Action::SwitchTab3);
    EXPECT_EQ(f.shell().active, 2u);
    EXPECT_EQ(f.status(), "switched to tab 3");
    f.act(Action::SwitchTabAlt2);
    EXPECT_EQ(f.shell().active, 1u);
    EXPECT_EQ(f.status(), "switched to tab 2");
}

TEST(TabCommands, SwapsWrapAndSayWhichWay) {
    TabFixture f;  // tab3 active
    f.act(Action::TabSwapNext);
    // The two end tabs trade places and the middle one stays; this is a swap, not a rotation. The
    // active index follows the moved tab from 2 to 0.
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab3", "tab2", "tab1"}));
    EXPECT_EQ(f.shell().active, 0u);
    EXPECT_EQ(f.status(), "swapped with next tab");
    EXPECT_TRUE(f.state.center_change.workspace_save);
    f.act(Action::TabSwapPrevChord);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab2", "tab3"}));
    EXPECT_EQ(f.status(), "swapped with previous tab");

    f.state.notes.set_status_message("", note_now());
    // tab3 is at index 2 again, so one step back trades it with tab2.
    move_active_tab(f.state, -1);  // the palette's move: no message
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab3", "tab2"}));
    EXPECT_EQ(f.status(), "");

    f.state.palette_open = true;  // "}" stops while an input owns the keyboard, the chord not
    f.act(Action::TabSwapNext);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab3", "tab2"}));
    f.act(Action::TabSwapNextChord);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab2", "tab3"}));
}

TEST(TabCommands, ARenameFollowsItsTabThroughAMove) {
    TabFixture f;
    // The index names the tab's place when the rename begins; the rename must then stay with the
    // tab, not with the place.
    begin_tab_rename(f.state, 2);
    f.state.tab_rename_text = "docs";
    f.act(Action::TabSwapNextChord);  // tab3 wraps to the front
    // While a rename is open, this action commits it.
    f.act(Action::OpenSelected);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"docs", "tab2", "tab1"}));

    begin_tab_rename(f.state, 1);
    f.state.tab_rename_text = "docs";
    f.act(Action::OpenSelected);
    // A label already in use gets a number, so two tabs never end up as "docs" here.
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"docs", "docs (2)", "tab1"}));
}

TEST(TabCommands, LettersOpenAndCloseTabsUnlessAnInputOwnsTheKeyboard) {
    TabFixture f;
    f.act(Action::WiredCloseTab);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab2"}));
    f.act(Action::WiredNewTab);
    // The number freed by closing tab3 is used again.
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab2", "tab3"}));
    f.pane().select.filter_mode = true;  // "t" and "q" are typed into the filter
    f.act(Action::WiredNewTab);
    f.act(Action::WiredCloseTab);
    EXPECT_EQ(f.labels().size(), 3u);
    EXPECT_EQ(f.pane().select.filter_text, "tq");
    f.act(Action::WiredCloseTabChord);
    EXPECT_EQ(f.labels().size(), 2u);
}

TEST(TabCommands, PanesAddUpToSixThenRefuseWithTheTreeUnchanged) {
    TabFixture f;
    add_pane(f.state, PaneSplitCode::new_right);
    EXPECT_EQ(f.status(), "added pane mid-3");
    EXPECT_EQ(f.state.pane_selection->active_pane_id, "mid-3");
    EXPECT_TRUE(f.pane().input.focus_request);
    // The new pane starts in the test folder.
    EXPECT_EQ(f.pane().location.current_location, f.dir.path() + "/");
    add_pane(f.state, PaneSplitCode::new_below);
    add_pane(f.state, PaneSplitCode::new_left);
    add_pane(f.state, PaneSplitCode::new_above);
    // Two panes at the start and four added make six.
    ASSERT_EQ(f.shell().panes.size(), 6u);
    // A copy, so the refused split can be compared with the tree as it was.
    const PaneNode before = f.shell().tree;
    add_pane(f.state, PaneSplitCode::new_right);
    EXPECT_EQ(f.status(), "at most 6 panes");
    EXPECT_EQ(f.shell().tree, before);
    EXPECT_EQ(f.shell().panes.size(), 6u);
}

TEST(TabCommands, CloseAndEqualizePanes) {
    TabFixture f;
    add_pane(f.state, PaneSplitCode::new_right);  // (left | new) | right
    f.shell().tree.as_split()->ratio = 0.8f;
    equalize_panes(f.state);
    EXPECT_EQ(f.status(), "panes equalized");
    // Equal means equal panes, not equal halves: the left side of the root holds two of the three
    // panes and so gets 2/3.
    EXPECT_NEAR(f.shell().tree.as_split()->ratio, 2.0f / 3.0f, 1e-6);
    close_active_pane(f.state);
    EXPECT_EQ(f.status(), "pane closed");
    close_active_pane(f.state);
    // From three panes, two closings leave one, and the next is refused.
    EXPECT_EQ(f.shell().panes.size(), 1u);
    close_active_pane(f.state);
    EXPECT_EQ(f.status(), "keep at least one pane");
}

TEST(TabCommands, ADoubleClickedHandleIsHalfAndDragsStopAtTheEdges) {
    TabFixture f;
    f.shell().begin_split_drag("0", 100.0f, SplitDir::h, 0.5f);
    f.shell().drag_split_to(1000.0f, 1000.0f, true);
    // A drag far past the edge is held at 0.85, which keeps some room for the other pane.
    EXPECT_FLOAT_EQ(f.shell().tree.as_split()->ratio, 0.85f);
    f.shell().reset_split("0");
    EXPECT_FLOAT_EQ(f.shell().tree.as_split()->ratio, 0.5f);
    EXPECT_FALSE(f.shell().split_drag);
}

}  // namespace
}  // namespace tovimar
