/*
 * Fixes which of several open layers gets Enter or Esc. Both keys enter through one function each,
 * take_enter and take_escape, which walk their layers in a set order, and one press acts on one
 * layer. The ordered tests describe a layer as a pair of functions, one that opens it and one that
 * tells whether it was taken, and check_order runs the whole table through a press. The remaining
 * tests cover layers that hold a key back without acting on it, and keys that end typing but keep
 * the text.
 */
#include "commands/overlay_key_orders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "../workspace/workspace_test_support.h"
#include "command_fixture.h"
#include "pane/inline_rename.h"
#include "pane/pane_typing_modes.h"
#include "workspace/tab_rename.h"

namespace tovimar {
namespace {

using testing::WorkspaceFixture;

TEST(OverlayKeyOrders, EnterAnswersYesOnlyWhileYesIsEnabled) {
    WorkspaceFixture f;
    // For a permanent delete, Yes is enabled only by the purge tick. Enter is still taken, so it
    // cannot fall through to something behind the question, but the question stays open.
    f.state.pending_confirm = PendingConfirm{"t", "m", "permanent_delete"};
    EXPECT_TRUE(take_enter(f.state, f.now));
    EXPECT_TRUE(f.state.pending_confirm);  // the purge tick is off
    // This question has no tick, so Enter answers it and it goes away.
    f.state.pending_confirm = PendingConfirm{"t", "m", "trash_empty"};
    EXPECT_TRUE(take_enter(f.state, f.now));
    EXPECT_FALSE(f.state.pending_confirm);
}

// With both open, the first Esc ends the rename and leaves the question standing. The second one
// cancels the question and says so.
TEST(OverlayKeyOrders, EscapeEndsTheTabRenameBeforeTheConfirmation) {
    WorkspaceFixture f;
    f.open_tabs(2);
    begin_tab_rename(f.state, 1);
    f.state.pending_confirm = PendingConfirm{"t", "m", "recycle_ask"};
    EXPECT_TRUE(take_escape(f.state, f.now));
    EXPECT_FALSE(f.state.tab_rename_target);
    EXPECT_TRUE(f.state.pending_confirm);
    EXPECT_TRUE(take_escape(f.state, f.now));
    EXPECT_FALSE(f.state.pending_confirm);
    EXPECT_EQ(status_message(f.state), "confirmation cancelled");
}

// Esc peels one layer at a time: the go-to prefix, then find, filter, visual mode, and last the
// cursor and selection. Enter ends find typing on the next match, else opens the cursor item.
TEST(OverlayKeyOrders, EscapeAndEnterReachThePaneLayersInOrder) {
    testing::CommandFixture f;
    f.dir.write("report.txt", "r");
    f.dir.write("notes.md", "n");
    ::mkdir((f.dir / "sub").c_str(), 0755);
    f.point_at("notes.md");
    MidColumnPanel& pane = f.pane();
    // The layers are armed from the innermost outwards: cursor, visual mode, filter, go-to prefix.
    // The presses below must remove them in the reverse order.
    pane.select.visual_mode = true;
    open_filter_bar(pane);
    type_into_filter(pane, "r");
    f.state.goto_prefix_pending = true;
    const NoteNow now = note_now();

    EXPECT_TRUE(take_escape(f.state, now));
    EXPECT_FALSE(f.state.goto_prefix_pending);
    // The first press may only drop the prefix, so the filter is still typing.
    EXPECT_TRUE(pane.select.filter_mode);
    EXPECT_TRUE(take_escape(f.state, now));
    EXPECT_FALSE(pane.select.filter_mode);
    // One press both ends the typing and empties the filter text.
    EXPECT_EQ(pane.select.filter_text, "");
    EXPECT_EQ(f.status(), "filter cleared");
    EXPECT_TRUE(take_escape(f.state, now));
    EXPECT_FALSE(pane.select.visual_mode);
    EXPECT_EQ(f.status(), "exited visual mode");
    EXPECT_TRUE(take_escape(f.state, now));
    EXPECT_FALSE(pane.select.cursor);

    open_find(pane);
    type_into_find(pane, "rep");
    // Enter ends find typing and moves to the match, here report.txt for "rep". The find text
    // outlives the typing, so the next Esc still has something to clear.
    EXPECT_TRUE(take_enter(f.state, now));
    EXPECT_FALSE(pane.select.find_mode);
    ASSERT_TRUE(pane.select.cursor);
    EXPECT_EQ(pane.select.cursor->path, f.dir / "report.txt");
    EXPECT_TRUE(take_escape(f.state, now));
    EXPECT_EQ(f.status(), "find cleared");

    // The flag marks the item as a folder, so Enter goes into it.
    f.point_at("sub", true);
    EXPECT_TRUE(take_enter(f.state, now));
    EXPECT_EQ(f.pane().location.current_location, f.dir / "sub/");
}

// One row per step, in order. Each case arms its step and every later one; one key must take
// exactly that step and leave the later ones armed.
struct OrderStep {
    std::string name;
    // Puts the layer of this step into the fixture. Arming a step must not undo the ones armed
    // before it, because check_order arms several in a row.
    std::function<void(testing::CommandFixture&)> arm;
    // Must be false while the layer is armed and true once it has been handled, since check_order
    // relies on both answers.
    std::function<bool(testing::CommandFixture&)> taken;
};

// The cursor rests on the folder "sub", so an Enter that gets through to the pane shows up as a
// move into it.
struct OrderFixture : testing::CommandFixture {
    OrderFixture() {
        dir.write("notes.md", "n");
        dir.write("sub/inner.txt", "i");
        dir.write("other/o.txt", "o");
        state.center_shell->new_workspace_tab();
        point_at("sub", true);
    }
    std::string sub() { return dir / "sub/"; }
    bool in_sub() { return pane().location.current_location == sub(); }
};

// Proves the order by dropping one leading step per round. With the 16 steps of Esc, round 0 arms
// them all and expects only the go-to prefix to go, round 1 starts at the search popup, and the
// last round arms the cursor alone. Each round uses a new fixture, so nothing carries over from
// the previous press.
void check_order(const std::vector<OrderStep>& steps, bool (*press)(WorkspaceState&, NoteNow)) {
    for (size_t k = 0; k < steps.size(); ++k) {
        OrderFixture f;
        for (size_t j = k; j < steps.size(); ++j) steps[j].arm(f);
        EXPECT_TRUE(press(f.state, note_now())) << steps[k].name;
        EXPECT_TRUE(steps[k].taken(f)) << steps[k].name << " was not taken";
        // Checking the later steps too catches a press that handles two layers at once.
        for (size_t j = k + 1; j < steps.size(); ++j) {
            EXPECT_FALSE(steps[j].taken(f)) << steps[j].name << " ran before " << steps[k].name;
        }
    }
}

TEST(OverlayKeyOrders, EscapeTakesTheFirstOfItsSteps) {
    using F = testing::CommandFixture;
    // The order of the rows is what is being tested, so a new layer belongs at the place where Esc
    // should reach it. Several checks also compare the status, which ties the change to that very
    // step and not to another way of closing the layer. The overlays row needs both of its windows
    // closed by a single press.
    const std::vector<OrderStep> steps = {
        {"go-to prefix", [](F& f) { f.state.goto_prefix_pending = true; },
         [](F& f) { return !f.state.goto_prefix_pending; }},
        {"search popup", [](F& f) { f.state.search_popup.open = true; },
         [](F& f) { return !f.state.search_popup.open; }},
        {"spotter", [](F& f) { f.state.spotter_open = true; },
         [](F& f) { return !f.state.spotter_open; }},
        {"tab rename", [](F& f) { begin_tab_rename(f.state, 0); },
         [](F& f) { return !f.state.tab_rename_target; }},
        {"quick look", [](F& f) { f.state.quick_look_open = true; },
         [](F& f) { return !f.state.quick_look_open; }},
        {"confirmation", [](F& f) { f.state.pending_confirm = PendingConfirm{"t", "m", "x"}; },
         [](F& f) { return !f.state.pending_confirm && f.status() == "confirmation cancelled"; }},
        {"list picker", [](F& f) { f.state.list_picker = ListPicker{}; },
         [](F& f) { return !f.state.list_picker; }},
        {"bulk create", [](F& f) { f.state.bulk_create_open = true; },
         [](F& f) { return !f.state.bulk_create_open && f.status() == "bulk create cancelled"; }},
        {"run command", [](F& f) { f.state.run_command_open = true; },
         [](F& f) { return !f.state.run_command_open && f.status() == "command input cancelled"; }},
        {"opener rules", [](F& f) { f.state.opener_rules_open = true; },
         [](F& f) { return !f.state.opener_rules_open && f.status() == "rule editor closed"; }},
        {"overlays", [](F& f) { f.state.keymap_open = f.state.activity_open = true; },
         [](F& f) { return !f.state.keymap_open && !f.state.activity_open; }},
        // A shown dialog takes Esc before anything of the panes.
        {"inline rename", [](F& f) { begin_inline_rename(f.pane(), f.dir / "notes.md"); },
         [](F& f) { return !f.pane().rename.target; }},
        {"find", [](F& f) { f.pane().select.find_text = "no"; },
         [](F& f) { return f.pane().select.find_text.empty() && f.status() == "find cleared"; }},
        {"filter", [](F& f) { f.pane().select.filter_text = "s"; },
         [](F& f) { return f.pane().select.filter_text.empty() && f.status() == "filter cleared"; }},
        {"visual", [](F& f) { f.pane().select.visual_mode = true; },
         [](F& f) { return !f.pane().select.visual_mode && f.status() == "exited visual mode"; }},
        {"cursor", [](F& f) { f.pane().select.cursor = PaneItemRef{f.dir / "notes.md", false}; },
         [](F& f) { return !f.pane().select.cursor; }},
    };
    check_order(steps, take_escape);
}

// Setting a chooser file switches the mode on. The fixture has a cursor that Esc would otherwise
// clear, but here it asks to quit, leaves the cursor alone and creates no chooser file.
TEST(OverlayKeyOrders, EscapeInChooserModeQuitsWithoutClearingOrWriting) {
    OrderFixture f;
    f.state.chooser_args.chooser_file = f.dir / "chosen.txt";
    EXPECT_TRUE(take_escape(f.state, note_now()));
    EXPECT_TRUE(f.state.quit_requested);
    EXPECT_TRUE(f.pane().select.cursor);
    EXPECT_FALSE(std::filesystem::exists(f.dir / "chosen.txt"));
}

// Both layers are open at once. The first press spends itself on the prefix, and the popup needs a
// second one.
TEST(OverlayKeyOrders, EscapeClearsTheGoToPrefixBeforeClosingTheSearchPopup) {
    OrderFixture f;
    f.state.search_popup.open = f.state.goto_prefix_pending = true;
    take_escape(f.state, note_now());
    EXPECT_TRUE(f.state.search_popup.open);
    take_escape(f.state, note_now());
    EXPECT_FALSE(f.state.search_popup.open);
}

TEST(OverlayKeyOrders, EnterTakesTheFirstOfItsSteps) {
    using F = testing::CommandFixture;
    // Used as the taken check of the last step, where entering the cursor folder is the only trace
    // Enter leaves.
    const auto moved = [](F& f) {
        return f.pane().location.current_location == f.dir / "sub/";
    };
    // Inline rename comes after find typing, and opening the cursor item comes last because it is
    // what Enter does when no layer wants it. That step arms nothing: the fixture's cursor on
    // "sub" is enough.
    const std::vector<OrderStep> steps = {
        {"spotter",
         [](F& f) {
             f.state.spotter_open = true;
             // The source is filled in by hand, so no worker has to be awaited. Its row leads to
             // "other" and not to "sub", which keeps the spotter's move apart from an open of the
             // cursor item.
             f.state.spotter_source =
                 SpotterSource{{}, {{"other", f.dir / "other", true, std::nullopt}}};
         },
         [](F& f) {
             return !f.state.spotter_open &&
                    f.pane().location.current_location == f.dir / "other/";
         }},
        {"tab rename", [](F& f) { begin_tab_rename(f.state, 0); },
         [](F& f) { return !f.state.tab_rename_target; }},
        {"bulk rename",
         [](F& f) {
             f.state.bulk_rename_open = true;
             f.state.bulk_rename_template = "sub";  // the same name: nothing to queue
         },
         [](F& f) { return !f.state.bulk_rename_open; }},
        {"confirmation", [](F& f) { f.state.pending_confirm = PendingConfirm{"t", "m", "x"}; },
         [](F& f) { return !f.state.pending_confirm; }},
        {"bulk create", [](F& f) { f.state.bulk_create_open = true; },
         [](F& f) { return !f.state.bulk_create_open; }},
        {"find typing", [](F& f) { open_find(f.pane()); },
         [](F& f) { return !f.pane().select.find_mode && f.status() == "find next"; }},
        {"inline rename", [](F& f) { begin_inline_rename(f.pane(), f.dir / "sub"); },
         [](F& f) { return !f.pane().rename.target; }},
        {"open the cursor item", [](F&) {}, moved},
    };
    check_order(steps, take_enter);
}

// A dialog without a use for Enter must still swallow it. The press counts as taken, the pane
// stays out of "sub", and find typing behind the dialog goes on.
TEST(OverlayKeyOrders, EnterBehindADialogNeverOpensTheCursorItem) {
    using F = testing::CommandFixture;
    const std::vector<std::function<void(F&)>> dialogs = {
        [](F& f) { f.state.settings_open = true; },
        [](F& f) { f.state.trash_open = true; },
        [](F& f) { f.state.quick_look_open = true; },
        [](F& f) { f.state.remote_form_open = true; },
        [](F& f) { f.state.goto_prefix_pending = true; },
    };
    for (size_t i = 0; i < dialogs.size(); ++i) {
        OrderFixture f;
        dialogs[i](f);
        // Opened after the dialog as a second witness: an Enter that reached the pane would end
        // this typing before it opened anything.
        open_find(f.pane());
        EXPECT_TRUE(take_enter(f.state, note_now()));
        EXPECT_FALSE(f.in_sub()) << i;
        EXPECT_TRUE(f.pane().select.find_mode) << i << ": Enter reached the pane's find";
    }
}

// Enter closes the typing but keeps "s" as the filter. The cursor folder "sub" matches that filter
// and still must not be opened by the same press.
TEST(OverlayKeyOrders, EnterInTheFilterEndsItsTypingAndOpensNothing) {
    OrderFixture f;
    open_filter_bar(f.pane());
    type_into_filter(f.pane(), "s");
    EXPECT_TRUE(take_enter(f.state, note_now()));
    EXPECT_FALSE(f.pane().select.filter_mode);
    EXPECT_EQ(f.pane().select.filter_text, "s");
    EXPECT_FALSE(f.in_sub());
}

// Three layers that take Enter and let nothing behind them have it, checked one at a time with a
// fresh fixture.
TEST(OverlayKeyOrders, EnterOpensNothingBehindTheSearchPopupKeyMapOrListPicker) {
    for (int open = 0; open < 3; ++open) {
        OrderFixture f;
        if (open == 0) f.state.search_popup.open = true;
        if (open == 1) f.state.keymap_open = true;
        if (open == 2) f.state.list_picker = ListPicker{};
        // The tab rename is added beneath the search popup and the key map only, not beneath the
        // list picker.
        if (open < 2) begin_tab_rename(f.state, 0);
        // Bulk create would close on an Enter that reached it, so its flag staying on shows that
        // the press stopped earlier.
        f.state.bulk_create_open = true;
        EXPECT_TRUE(take_enter(f.state, note_now()));
        EXPECT_TRUE(f.state.bulk_create_open) << open;
        EXPECT_FALSE(f.in_sub()) << open;
    }
}

TEST(OverlayKeyOrders, RowsServeEnterAndEscape) {
    const StateHandlerRows rows = overlay_key_rows();
    // Stops the test on a wrong size, because the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].action, Action::OpenSelected);
    EXPECT_EQ(rows[1].action, Action::EscapeOverlay);
}

}  // namespace
}  // namespace tovimar
