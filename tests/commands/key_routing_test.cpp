#include <gtest/gtest.h>

#include <map>

#include "commands/command_context.h"
#include "commands/command_fixture.h"
#include "commands/tab_commands.h"
#include "data/data_paths.h"
#include "pane/pane_cursor.h"
#include "pane/pane_typing_modes.h"
#include "platform/paths.h"
#include "support/scoped_env.h"
#include "workspace/split_tree.h"

namespace tovimar {
namespace {

using testing::CommandFixture;
using testing::ScopedEnv;

// Actions run the way the window runs them: the command-context and tab rows plus a few
// stand-ins for the letter commands of other modules, each counting its runs.
struct KeyRig : CommandFixture {
    // One handler per action: a row added later replaces an earlier one.
    std::map<Action, std::function<void(WorkspaceState&)>> handlers;
    int yanks = 0;
    int close_tab_asks = 0;

    KeyRig() {
        for (StateHandlerRows rows : {command_context_handler_rows(), tab_command_handler_rows()}) {
            for (StateHandlerRow& row : rows) handlers[row.action] = std::move(row.run);
        }
        const auto add = [&](StateHandlerRow row) { handlers[row.action] = std::move(row.run); };
        // The second argument is the letter offered to the layer or prompt before the command
        // runs. It belongs to the action, not to the key pressed: ArrowNextFile offers "j" even
        // for the down key.
        add(letter_handler_row(Action::WiredYank, "y", true, [this](WorkspaceState&) { ++yanks; }));
        add(letter_handler_row(Action::WiredCloseTab, "q", true,
                               [this](WorkspaceState&) { ++close_tab_asks; }));
        add(letter_handler_row(Action::WiredCd, "g", true,
                               [](WorkspaceState& s) { s.goto_prefix_pending = true; }));
        add(letter_handler_row(Action::ArrowNextFile, "j", false,
                               [](WorkspaceState& s) { move_cursor(*active_pane_entity(s), 1); }));
        // Has no command of its own here; the row only offers its letter.
        add(letter_handler_row(Action::FindPrevMatch, "N", false));
        for (const char* name : {"a", "b", "c", "d"}) dir.write(name, "x");
        // The files are written after the pane was set up, so it must be refreshed before they
        // show as rows 0 to 3.
        refresh_pane(pane());
    }

    // at() throws for an action without a row, so a missing handler fails the test and does not
    // pass as "nothing happened".
    void press(Action action) { handlers.at(action)(state); }
    // Looks for the cursor's item among the shown rows. SIZE_MAX means there is no cursor or its
    // item is not shown, which keeps both apart from row 0.
    size_t cursor_row() {
        const ShownRows& rows = pane().listing.rows;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (pane().select.cursor && item_matches_row(*pane().select.cursor, rows[i])) return i;
        }
        return SIZE_MAX;
    }
};

TEST(CommandContextKeys, GoToLayerSequences) {
    {  // g g: the first opens the layer, the second puts the cursor on the first row
        KeyRig rig;
        // Gives the pane a cursor further down, so the second g has to bring it back to the top.
        move_cursor(rig.pane(), 2);
        rig.press(Action::WiredCd);
        EXPECT_TRUE(rig.state.goto_prefix_pending);
        rig.press(Action::WiredCd);
        EXPECT_FALSE(rig.state.goto_prefix_pending);
        EXPECT_EQ(rig.cursor_row(), 0u);
    }
    {  // g e: the last row
        KeyRig rig;
        rig.press(Action::WiredCd);
        rig.state.goto_prefix_pending = true;
        // The letter e is handed over directly, with no action pressed. Four files make row 3 the
        // last.
        EXPECT_TRUE(route_prompt_key(rig.state, "e"));
        EXPECT_EQ(rig.cursor_row(), 3u);
    }
    {  // g q: nothing; a further q asks to close the tab
        KeyRig rig;
        rig.press(Action::WiredCd);
        rig.press(Action::WiredCloseTab);
        EXPECT_EQ(rig.close_tab_asks, 0);
        EXPECT_FALSE(rig.state.goto_prefix_pending);
        // The first q closed the layer, so this one finds nothing pending and reaches its command.
        rig.press(Action::WiredCloseTab);
        EXPECT_EQ(rig.close_tab_asks, 1);
    }
    {  // g N: consumed, nothing happens
        KeyRig rig;
        rig.press(Action::WiredCd);
        rig.press(Action::FindPrevMatch);
        EXPECT_FALSE(rig.state.goto_prefix_pending);
        EXPECT_EQ(rig.pane().select.cursor, std::nullopt);
    }
    {  // g down: the down key offers "j", which the layer takes; the cursor stays
        KeyRig rig;
        rig.press(Action::WiredCd);
        rig.press(Action::ArrowNextFile);
        EXPECT_EQ(rig.pane().select.cursor, std::nullopt);
        // The layer is closed now, so the same action moves the cursor. Without a cursor, a step
        // of 1 lands on row 1, not on row 0.
        rig.press(Action::ArrowNextFile);
        EXPECT_EQ(rig.cursor_row(), 1u);
    }
}

TEST(CommandContextKeys, GoToPaneByNumberInSplitTreeOrder) {
    KeyRig rig;
    rig.press(Action::WiredCd);
    // A number without a pane still closes the layer; only the active pane stays as it was.
    rig.press(Action::SwitchTab3);  // only two panes: nothing
    EXPECT_EQ(active_pane_entity(rig.state)->id, "mid-left");
    EXPECT_FALSE(rig.state.goto_prefix_pending);

    const PaneEdit split = rig.state.center_shell->split_active_pane(PaneSplitCode::new_below);
    ASSERT_TRUE(split.new_pane_id);
    const std::vector<PanePtr> order = rig.state.center_shell->pane_entities_in_tree_order();
    ASSERT_EQ(order.size(), 3u);
    // Starts the jump from a known pane, whichever one the split left active.
    rig.state.pane_selection->set_active_pane("mid-left");
    rig.press(Action::WiredCd);
    rig.press(Action::SwitchTab3);
    // The digit counts from one, so 3 means index 2 in tree order.
    EXPECT_EQ(active_pane_entity(rig.state)->id, order[2]->id);
    EXPECT_EQ(rig.state.center_shell->active, 0u);  // the digit went to the layer, not the tabs
}

TEST(CommandContextKeys, GoToFoldersAndRequests) {
    KeyRig rig;
    rig.data.write("keep", "");
    testing::TempDir home;
    home.write("Downloads/x", "");
    ScopedEnv env;
    // HOME has a Downloads folder but no Desktop. The relative TMPDIR is not used as a place to
    // go: t then leads to /tmp, and to TMPDIR only once that is an absolute path.
    env.set("HOME", home.path()).set("XDG_CONFIG_HOME", home / "config").set("TMPDIR", "relative");
    // Opens the layer by its flag, checks that the key is taken and the layer closed again, and
    // returns the pane's location. Every key is consumed, so "nothing happened" shows only as an
    // unchanged location.
    const auto go = [&](std::string_view key) {
        rig.state.goto_prefix_pending = true;
        EXPECT_TRUE(route_prompt_key(rig.state, key));
        EXPECT_FALSE(rig.state.goto_prefix_pending);
        return PathRules::key(rig.pane().location.current_location);
    };
    EXPECT_EQ(go("c"), PathRules::key(data_dir()));
    EXPECT_EQ(go("d"), home / "Downloads");
    EXPECT_EQ(go("D"), home / "Downloads");  // no Desktop folder: nothing
    EXPECT_EQ(go("h"), home.path());
    EXPECT_EQ(go("t"), "/tmp");
    env.set("TMPDIR", rig.dir.path());
    EXPECT_EQ(go("t"), rig.dir.path());
    env.set("HOME", std::nullopt);
    EXPECT_EQ(go("h"), rig.dir.path());  // unset: nothing
    EXPECT_EQ(go(" "), rig.dir.path());
    go("r");
    // The trash is not checked by location: r leaves a request for the pane to pick up.
    EXPECT_EQ(rig.state.pane_selection->take_pending_state().pending_request, "trash:");

    // Makes three tabs and activates the first, so both directions have to wrap: p goes from 0 to
    // 2 and n from 2 back to 0.
    rig.state.center_shell->new_workspace_tab();
    rig.state.center_shell->new_workspace_tab();
    rig.state.center_shell->switch_to_tab(0);
    // Clears the change flags set while making the tabs, so that the tabs flag checked below comes
    // from p.
    rig.state.center_change = {};
    go("p");
    EXPECT_EQ(rig.state.center_shell->active, 2u);
    EXPECT_TRUE(rig.state.center_change.tabs);
    go("n");
    EXPECT_EQ(rig.state.center_shell->active, 0u);
}

TEST(CommandContextKeys, LettersGoToTheOpenPromptOrNowhereWhileModal) {
    KeyRig rig;
    rig.state.bulk_create_open = true;
    rig.press(Action::WiredYank);
    EXPECT_EQ(rig.state.bulk_create_text, "y");
    EXPECT_EQ(rig.yanks, 0);

    rig.state.bulk_create_open = false;
    // The palette takes the keyboard without being a prompt for this route: the letter is dropped
    // and the command does not run.
    rig.state.palette_open = true;
    rig.press(Action::WiredYank);
    EXPECT_EQ(rig.yanks, 0);

    rig.state.center_shell->new_workspace_tab();
    EXPECT_EQ(rig.state.center_shell->active, 1u);
    rig.state.center_change = {};
    rig.press(Action::SwitchTab1);  // digits do not ask whether an input owns the keyboard
    EXPECT_EQ(rig.state.center_shell->active, 0u);
    EXPECT_TRUE(rig.state.center_change.tabs);
    EXPECT_EQ(rig.status(), "switched to tab 1");

    rig.state.palette_open = false;
    // Clears the tab message, so the empty status at the end shows that WhichKeyC wrote nothing.
    rig.state.notes.set_status_message("", note_now());
    rig.press(Action::WiredYank);
    EXPECT_EQ(rig.yanks, 1);
    rig.press(Action::WhichKeyC);  // nothing pending: nothing happens
    EXPECT_EQ(rig.status(), "");
}

TEST(CommandContextKeys, PromptEditingRule) {
    struct Case {
        std::string before;
        std::string key;
        std::string bulk_create;  // the bulk-create text after the key
        std::string command;      // the run-command line after the key
    };
    // A line break is text for bulk create but not for the single-line prompts, while \r, Enter
    // and tab add nothing to either. Control characters are dropped from within a text, including
    // the two-byte \xc2\x85. Backspace removes a whole character: "é" is two bytes, and "aé"
    // becomes "a".
    const std::vector<Case> cases{
        {"ab", "c", "abc", "abc"},     {"ab", "\b", "a", "a"},
        {"ab", "Backspace", "a", "a"}, {"ab", "\n", "ab\n", "ab"},
        {"ab", "\r", "ab", "ab"},      {"ab", "Enter", "ab", "ab"},
        {"ab", "\t", "ab", "ab"},      {"ab", "x\x01y\xc2\x85", "abxy", "abxy"},
        {"aé", "\b", "a", "a"},
    };
    for (const Case& c : cases) {
        KeyRig rig;
        rig.state.bulk_create_open = true;
        rig.state.bulk_create_text = c.before;
        EXPECT_TRUE(route_prompt_key(rig.state, c.key));
        EXPECT_EQ(rig.state.bulk_create_text, c.bulk_create) << c.key;
        // Each prompt is closed before the next one opens, so that only one can take the key.
        rig.state.bulk_create_open = false;
        rig.state.run_command_open = true;
        rig.state.run_command_text = c.before;
        EXPECT_TRUE(route_prompt_key(rig.state, c.key));
        EXPECT_EQ(rig.state.run_command_text, c.command) << c.key;
        rig.state.run_command_open = false;
        rig.state.opener_rules_open = true;
        rig.state.opener_rule_input = c.before;
        EXPECT_TRUE(route_prompt_key(rig.state, c.key));
        // The opener rule is a single line as well and shares the expected text of the run-command
        // line.
        EXPECT_EQ(rig.state.opener_rule_input, c.command) << c.key;
    }
}

TEST(CommandContextKeys, FindAndFilterTypingTakeKeysAfterThePrompts) {
    KeyRig rig;
    EXPECT_FALSE(route_prompt_key(rig.state, "a"));
    open_find(rig.pane());
    EXPECT_TRUE(route_prompt_key(rig.state, "a"));
    EXPECT_EQ(rig.pane().select.find_text, "a");
    // The filter bar now takes the typing, although find was opened first and already holds text.
    open_filter_bar(rig.pane());
    EXPECT_TRUE(route_prompt_key(rig.state, "c"));
    EXPECT_EQ(rig.pane().select.filter_text, "c");
    // Of the files a, b, c and d only c matches, so the filter is applied as it is typed.
    EXPECT_EQ(rig.pane().listing.rows.size(), 1u);
    EXPECT_FALSE(route_prompt_key(rig.state, "\n"));  // a line break is no filter text
    EXPECT_EQ(rig.pane().select.filter_text, "c");
    // An open prompt comes before the filter bar: the d lands in the command line and the filter
    // keeps its text.
    rig.state.run_command_open = true;
    EXPECT_TRUE(route_prompt_key(rig.state, "d"));
    EXPECT_EQ(rig.pane().select.filter_text, "c");
    EXPECT_EQ(rig.state.run_command_text, "d");
}

TEST(CommandContextKeys, InlineRenameTakesKeysWhileOpen) {
    KeyRig rig;
    EXPECT_FALSE(type_into_inline_rename(rig.state, "x"));
    // A set target is what makes the rename count as open; without one the call above returned
    // false.
    rig.pane().rename.target = rig.dir / "a";
    rig.pane().rename.text = "a";
    // The control character is taken but adds nothing, so it cannot fall through to a binding.
    EXPECT_TRUE(type_into_inline_rename(rig.state, "\x01"));
    EXPECT_EQ(rig.pane().rename.text, "a");
    rig.press(Action::WiredYank);
    EXPECT_EQ(rig.pane().rename.text, "ay");
    EXPECT_EQ(rig.yanks, 0);
}

}  // namespace
}  // namespace tovimar
