// The palette, the run-command prompt, the list picker and the opener rules editor in a real
// workspace window (offscreen), reached through the program's own key filter, found by id.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "commands/action_dispatcher.h"
#include "commands/command_context.h"
#include "commands/installed_keys.h"
#include "commands/key_map.h"
#include "commands/opener_commands.h"
#include "commands/run_command_commands.h"
#include "commands/ui/key_event_filter.h"
#include "kit/choice_list.h"
#include "kit/kit_switch.h"
#include "pane/pane_navigation.h"
#include "support/temp_dir.h"
#include "view/ui/workspace_window.h"
#include "workspace/ui/workspace_handlers.h"

namespace tovimar {
namespace {

// Sets up one pane with its cursor on a file, two opener rules and the key filter on the
// application, so that key presses take the same way as in the program. The setup has an order:
// the handlers and keys are installed before the filter that uses them, and the tests start only
// once the cursor's file is really in the listing.
class CommandPromptsTest : public testing::WorkspaceWindowTest {
protected:
    void SetUp() override {
        WorkspaceWindowTest::SetUp();
        tree.write("Notes.TXT", "n");
        window->setProperty(key_context_property, "Workspace");
        install_workspace_handlers(*workspace, dispatcher);
        install_keys({load_key_map(), {}});
        filter = std::make_unique<KeyEventFilter>(dispatcher);
        qApp->installEventFilter(filter.get());
        workspace->update([this](WorkspaceState& s) {
            if (PanePtr pane = active()) {
                navigate_pane(*pane, tree.path());
                refresh_pane(*pane);
                // The cursor names its row by path, so it can be set before the listing that holds
                // the row has arrived.
                pane->select.cursor = PaneItemRef{tree / "Notes.TXT", false};
            }
            // On Notes.TXT only the "*" rule applies; the "pdf" rule is there to be left out of
            // the picker, while the rules editor lists both.
            s.yazi_config.openers = {{"a", "echo a {}", {"*"}}, {"b", "echo b {}", {"pdf"}}};
        });
        // The listing arrives from a worker; the prompts act on its cursor row.
        QTRY_VERIFY(hovered_path(state()).has_value());
        workspace->view()->setFocus();
    }
    void TearDown() override {
        // The filter leaves the application before the window is torn down, so that events sent
        // during the teardown no longer pass through it.
        qApp->removeEventFilter(filter.get());
        WorkspaceWindowTest::TearDown();
    }

    // Looks the pane up by its id at each call, so the answer follows a change of the active pane.
    // SetUp allows for an empty result before it navigates.
    PanePtr active() const {
        const WorkspaceState& s = workspace->state();
        return s.center_shell->pane_entity_by_id(s.pane_selection->active_pane_id);
    }
    const WorkspaceState& state() const { return workspace->state(); }

    testing::TempDir tree;
    ActionDispatcher dispatcher;
    // Built on the dispatcher and declared after it, so it is destroyed first.
    std::unique_ptr<KeyEventFilter> filter;
};

TEST_F(CommandPromptsTest, PaletteFiltersMovesAndRunsTheHighlightedRow) {
    QTest::keyClick(workspace->view(), Qt::Key_P, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(state().palette_open);
    EXPECT_EQ(find("palette-panel")->width(), 640);
    EXPECT_EQ(find("palette-panel")->mapTo(window.get(), QPoint(0, 0)).y(), 72);
    auto* list = find<ChoiceList>("palette-list");
    EXPECT_EQ(list->row_count(), 64u);
    EXPECT_EQ(list->height(), 360);
    auto* input = find<QLineEdit>("palette-input");
    ASSERT_TRUE(input->hasFocus());
    QTest::keyClicks(input, "tab n");
    settle();
    EXPECT_EQ(list->row_count(), 2u);
    // Two rows are left, so Down goes to row 1 and the second Down stays there. Up returns to row
    // 0, and Return must run that row, not the one last reached by Down.
    QTest::keyClick(input, Qt::Key_Down);
    QTest::keyClick(input, Qt::Key_Down);
    EXPECT_EQ(state().palette_selected, 1u) << "Down stops at the last row";
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClick(input, Qt::Key_Return);
    settle();
    EXPECT_FALSE(state().palette_open);
    EXPECT_FALSE(find("palette-overlay")->isVisible());
    EXPECT_EQ(state().center_shell->tabs.size(), 2u) << "the first row, New tab, ran";
}

TEST_F(CommandPromptsTest, RunCommandPromptShowsPillsHistoryAndTheCaptureSwitch) {
    workspace->update([](WorkspaceState& s) {
        // Seven commands, cmd0 to cmd6, are more than the prompt shows: five pills, numbered 0 to
        // 4, with the latest command first, so pill 0 is cmd6.
        for (int i = 0; i < 7; ++i) s.run_command_history.push_back("cmd" + std::to_string(i));
    });
    workspace->update([](WorkspaceState& s) { open_run_command_prompt(s, true); });
    settle();
    ASSERT_TRUE(state().run_command_open);
    EXPECT_TRUE(state().run_command_block);
    EXPECT_TRUE(find<KitSwitch>("sw-shell-block")->is_on());
    EXPECT_EQ(find("shell-cmd-panel")->width(), 560);
    EXPECT_NE(find("shell-hist-4"), nullptr);
    EXPECT_EQ(find("shell-hist-5"), nullptr);
    auto* input = find<QLineEdit>("command_input");
    ASSERT_TRUE(input->hasFocus());
    click(find("shell-hist-0"));
    // A pill only fills in the text: the state and the field must agree, and the prompt stays open
    // for the switch and Cancel that follow.
    EXPECT_EQ(state().run_command_text, "cmd6");
    EXPECT_EQ(input->text(), "cmd6");
    click(find("sw-shell-block"));
    EXPECT_FALSE(state().run_command_block);
    click(find("shell-cmd-cancel"));
    EXPECT_FALSE(state().run_command_open);
    // Cancel also drops the text, so the picked command doesn't stay behind in the state.
    EXPECT_EQ(state().run_command_text, "");
}

TEST_F(CommandPromptsTest, OpenWithPickerListsRulesThenTheDefaultAndTicksAlwaysUse) {
    workspace->update(open_opener_picker);
    settle();
    ASSERT_TRUE(state().list_picker);
    EXPECT_EQ(find("pick-panel")->width(), 480);
    EXPECT_NE(find("pick-row-1"), nullptr);
    EXPECT_EQ(find("pick-row-2"), nullptr) << "a, then the system default";
    EXPECT_TRUE(find("pick-always")->isVisible());
    click(find("pick-always"));
    EXPECT_TRUE(state().picker_always_use);
    auto* filter_input = find<QLineEdit>("picker_filter_input");
    // Row ids follow the place in the filtered list. The system default was row 1; once it is the
    // only match, no row 1 is left.
    QTest::keyClicks(filter_input, "system");
    settle();
    EXPECT_EQ(find("pick-row-1"), nullptr);
    click(find("pick-cancel"));
    EXPECT_FALSE(state().list_picker);
}

TEST_F(CommandPromptsTest, OpenerRulesEditorTypesThroughTheWorkspaceAndAdds) {
    workspace->update(open_opener_rules_prompt);
    settle();
    ASSERT_TRUE(find("opener-overlay")->isVisible());
    EXPECT_NE(find("opener-rule-1"), nullptr);
    // Typed straight through, ";" steps from field to field.
    QTest::keyClicks(find("opener-field-0"), "v;");
    QTest::keyClicks(find("opener-field-1"), "md;");
    QTest::keyClicks(find("opener-field-2"), "view {}");
    settle();
    EXPECT_EQ(state().opener_rule_input, "v;md;view {}");
    ASSERT_NE(find<QLineEdit>("opener-field-1"), nullptr);
    EXPECT_EQ(find<QLineEdit>("opener-field-1")->text(), "md");
    click(find("opener-add"));
    // Two rules come from the setup, so the added one is the third and its row has index 2. Adding
    // leaves the editor open for more.
    EXPECT_EQ(state().yazi_config.openers.size(), 3u);
    EXPECT_NE(find("opener-rule-2"), nullptr);
    EXPECT_TRUE(state().opener_rules_open);
    click(find("opener-close"));
    EXPECT_FALSE(state().opener_rules_open);
}

}  // namespace
}  // namespace tovimar
