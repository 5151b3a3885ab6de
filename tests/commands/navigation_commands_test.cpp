/*
 * Runs navigation actions against a pane over a small folder and checks what they leave behind:
 * location, cursor, selection, filter text and status line. An action goes through the handler
 * table by way of the helper run, while link following and the toolbar buttons are called as plain
 * functions. Steps within a test build on each other, since history, filter text and open overlays
 * stay in the shared workspace state until a step changes them. Where two readers could take the
 * same key, such as a filter and the pane, the tests fix which one gets it.
 */
#include "commands/navigation_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "command_fixture.h"
#include "commands/command_context.h"
#include "pane/inline_rename.h"
#include "pane/pane_select_ops.h"
#include "pane/pane_typing_modes.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

// The table is kept in a local because row is an iterator into it. A failed ASSERT_NE returns from
// this helper only: the test is marked as failed, but the caller carries on with its next step.
void run(WorkspaceState& state, Action action) {
    const StateHandlerRows rows = navigation_handler_rows();
    const auto row = std::ranges::find(rows, action, &StateHandlerRow::action);
    ASSERT_NE(row, rows.end()) << action_name(action);
    row->run(state);
}

// Files "rep1.txt", "report.txt", "zeta.txt" and the folder "sub".
struct NavigationFixture : CommandFixture {
    NavigationFixture() {
        dir.write("rep1.txt", "");
        dir.write("report.txt", "");
        dir.write("zeta.txt", "");
        // Writing the inner file also makes the folder "sub", which is listed ahead of the files
        // as row 0.
        dir.write("sub/inner.txt", "");
        // Comes after the last write so that the listing holds the four entries the row steps
        // below count on.
        refresh_pane(pane());
    }
    std::string cursor_name() {
        // An empty name stands for no cursor, so a comparison fails instead of reading an empty
        // optional.
        return pane().select.cursor ? PathRules::last_component(pane().select.cursor->path) : "";
    }
};

// "g" opens the go-to layer, whose next key picks the target: "e" the last row.
TEST(NavigationCommands, GOpensTheGoToLayer) {
    NavigationFixture f;
    run(f.state, Action::WiredCd);
    EXPECT_TRUE(f.state.goto_prefix_pending);
    // True means the key was taken. One key uses up the prefix, whose flag is off again right
    // after.
    EXPECT_TRUE(route_prompt_key(f.state, "e"));
    EXPECT_FALSE(f.state.goto_prefix_pending);
    EXPECT_EQ(f.cursor_name(), "zeta.txt");
}

// While the filter is typing, the back action deletes a character: "in" becomes "i", then "". The
// third press finds nothing left to delete and still must not leave "sub".
TEST(NavigationCommands, BackspaceInFilterModeNeverGoesBack) {
    NavigationFixture f;
    navigate_pane(f.pane(), f.dir / "sub");
    open_filter_bar(f.pane());
    type_into_filter(f.pane(), "in");
    run(f.state, Action::NavBack);
    EXPECT_EQ(f.pane().select.filter_text, "i");
    run(f.state, Action::NavBack);
    run(f.state, Action::NavBack);
    EXPECT_EQ(f.pane().select.filter_text, "");
    EXPECT_EQ(f.pane().location.current_location, f.dir / "sub/");

    leave_modes(f.pane());
    // With typing ended, the same action walks the history, which holds the start folder since
    // navigate_pane went to "sub".
    run(f.state, Action::NavBack);
    EXPECT_EQ(f.pane().location.current_location, f.dir.path() + "/");
    EXPECT_TRUE(f.state.center_change.workspace_save);
    // Cleared so that the flag checked at the end can only come from the forward steps. The first
    // returns to "sub", the second finds no entry and reports that.
    f.state.center_change = {};
    run(f.state, Action::NavForward);
    run(f.state, Action::NavForward);
    EXPECT_EQ(f.status(), "no next location");
    EXPECT_TRUE(f.state.center_change.workspace_save);
}

// With find_text empty, the filter text serves as the needle. The filtered rows are rep1.txt and
// report.txt, so a step from the first row lands on report.txt and the next one wraps round to
// rep1.txt.
TEST(NavigationCommands, FindStepTakesTheFilterTextAndHintsWithoutOne) {
    NavigationFixture f;
    f.pane().select.filter_text = "rep";
    run(f.state, Action::FindNextMatch);
    EXPECT_EQ(f.status(), "find next: rep");
    EXPECT_EQ(f.cursor_name(), "report.txt");  // no cursor counts as the first row
    run(f.state, Action::FindNextMatch);
    EXPECT_EQ(f.cursor_name(), "rep1.txt");

    // A fresh fixture has neither find text nor filter text, so the step only shows the hint and
    // leaves the cursor unset.
    NavigationFixture empty;
    run(empty.state, Action::FindPrevMatch);
    EXPECT_EQ(empty.status(), "find: press ? for a keyword first, or filter with / then press n");
    EXPECT_FALSE(empty.pane().select.cursor);
}

// An open command prompt takes "n" as a typed letter, so the cursor stays unset. F3 is an action
// of its own and steps to the match with the prompt still open.
TEST(NavigationCommands, F3StepsWhileThePromptIsOpenAndNGoesIntoIt) {
    NavigationFixture f;
    f.pane().select.find_text = "zeta";
    f.state.run_command_open = true;
    run(f.state, Action::FindNextMatch);
    EXPECT_EQ(f.state.run_command_text, "n");
    EXPECT_FALSE(f.pane().select.cursor);
    run(f.state, Action::FindNextMatchF3);
    EXPECT_EQ(f.cursor_name(), "zeta.txt");
    EXPECT_EQ(f.status(), "find next: zeta");
}

// A filter that is typing receives "?" as text and find mode stays off. After leave_modes the same
// action starts find typing instead.
TEST(NavigationCommands, FindNeedleStartsFindTypingUnlessTheFilterTakesTheKey) {
    NavigationFixture f;
    open_filter_bar(f.pane());
    run(f.state, Action::FocusFindNeedle);
    EXPECT_EQ(f.pane().select.filter_text, "?");
    EXPECT_FALSE(f.pane().select.find_mode);
    leave_modes(f.pane());
    run(f.state, Action::FocusFindNeedle);
    EXPECT_TRUE(f.pane().select.find_mode);
    EXPECT_FALSE(f.pane().select.filter_mode);
    EXPECT_EQ(f.status(), "find mode: type chars, Enter/n next - N prev - Esc clears");
}

TEST(NavigationCommands, FollowsLinksToFilesFoldersAndMissingTargets) {
    NavigationFixture f;
    // The first two links hold relative targets, which are resolved from the folder the link is
    // in. The third holds a full path to a file that does not exist.
    ASSERT_EQ(::symlink("report.txt", (f.dir / "to-file").c_str()), 0);
    ASSERT_EQ(::symlink("sub", (f.dir / "to-sub").c_str()), 0);
    ASSERT_EQ(::symlink((f.dir / "gone").c_str(), (f.dir / "sub/broken").c_str()), 0);

    // A link to a file moves to the folder of its target and both points at and selects that file,
    // whereas a link to a folder enters the folder.
    f.point_at("to-file");
    follow_link_target(f.state);
    EXPECT_EQ(f.pane().location.current_location, f.dir.path() + "/");
    const PaneItemRef file{f.dir / "report.txt", false};
    EXPECT_EQ(f.pane().select.cursor, file);
    EXPECT_EQ(f.pane().select.selection, std::vector<PaneItemRef>{file});
    EXPECT_EQ(f.status(), "jumped to link target: report.txt");

    f.point_at("to-sub", true);  // a link to a folder is listed as a folder row
    follow_link_target(f.state);
    EXPECT_EQ(f.pane().location.current_location, f.dir / "sub/");

    // A missing target is still followed: the pane goes to the folder it would be in, and the
    // cursor holds its path.
    f.point_at("sub/broken");
    follow_link_target(f.state);
    EXPECT_EQ(f.pane().location.current_location, f.dir.path() + "/");
    EXPECT_EQ(f.pane().select.cursor, (PaneItemRef{f.dir / "gone", false}));
    EXPECT_EQ(f.status(), "jumped to link target: gone");

    // A regular file makes readlink fail with EINVAL, whose text ends the status. With the
    // selection state reset there is no item to ask about at all.
    navigate_pane(f.pane(), f.dir.path());
    f.point_at("zeta.txt");
    follow_link_target(f.state);
    EXPECT_EQ(f.status(), "not a symlink or unresolvable: Invalid argument");
    f.pane().select = {};
    follow_link_target(f.state);
    EXPECT_EQ(f.status(), "no file selected");
}

// Each press undoes one thing: first the open rename, then the palette, and only the third press
// leaves "sub".
TEST(NavigationCommands, HWithARenameOpenCancelsIt) {
    NavigationFixture f;
    navigate_pane(f.pane(), f.dir / "sub");
    begin_inline_rename(f.pane(), f.dir / "sub/inner.txt");
    run(f.state, Action::LeaveDir);
    EXPECT_FALSE(f.pane().rename.target);
    EXPECT_EQ(f.pane().location.current_location, f.dir / "sub/");
    f.state.palette_open = true;
    run(f.state, Action::LeaveDir);
    EXPECT_FALSE(f.state.palette_open);
    EXPECT_EQ(f.pane().location.current_location, f.dir / "sub/");
    run(f.state, Action::LeaveDir);
    EXPECT_EQ(f.pane().location.current_location, f.dir.path() + "/");
}

TEST(NavigationCommands, ArrowsMoveTheFirstOpenListElseTheCursor) {
    NavigationFixture f;
    run(f.state, Action::ArrowNextFile);
    EXPECT_EQ(f.cursor_name(), "rep1.txt");  // the folder "sub" is row 0
    // With the palette open, the arrows move its row from 0 to 2 and leave the pane alone.
    f.state.palette_open = true;
    run(f.state, Action::ArrowNextFile);
    run(f.state, Action::ArrowNextFile);
    EXPECT_EQ(f.state.palette_selected, 2u);
    // The spotter comes before the palette when both are open. Two steps up from row 0 stay at 0,
    // so the unsigned index does not wrap round.
    f.state.spotter_open = true;
    run(f.state, Action::ArrowPrevFile);
    run(f.state, Action::ArrowPrevFile);
    EXPECT_EQ(f.state.spotter_selected, 0u);
    EXPECT_EQ(f.state.palette_selected, 2u);
    f.state.spotter_open = f.state.palette_open = false;
    // The key map has no row to move, yet it still holds the arrows back from the pane's cursor.
    f.state.keymap_open = true;
    run(f.state, Action::ArrowNextFile);
    EXPECT_EQ(f.cursor_name(), "rep1.txt");
    f.state.keymap_open = false;
    // Extends from the cursor row to the next one, which gives two selected items and turns visual
    // mode on.
    run(f.state, Action::ShiftArrowNextFile);
    EXPECT_EQ(f.pane().select.selection.size(), 2u);
    EXPECT_TRUE(f.pane().select.visual_mode);
}

TEST(NavigationCommands, ToolbarButtonsSayWhenNothingHappened) {
    NavigationFixture f;
    navigate_pane(f.pane(), "/");
    toolbar_up(f.state);
    EXPECT_EQ(f.status(), "already at the top folder");
    // Moving to "/" left a history entry, which the back button would follow instead of reporting
    // that there is none.
    f.pane().location.back_history.clear();
    toolbar_back(f.state);
    EXPECT_EQ(f.status(), "no previous location");
    toolbar_forward(f.state);
    EXPECT_EQ(f.status(), "no next location");
    toolbar_refresh(f.state);
    EXPECT_EQ(f.status(), "refreshed");
    // None of the four buttons changed the location, so no save of the workspace was asked for.
    EXPECT_FALSE(f.state.center_change.workspace_save);
}

}  // namespace
}  // namespace tovimar
