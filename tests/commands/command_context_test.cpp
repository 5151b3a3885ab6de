/*
 * Exercises the helpers commands rely on to learn where they act: the active pane, the selected or
 * pointed-at paths, whether some input currently owns the keyboard, and the closing of overlays.
 * The tests build a CommandFixture, set workspace or pane fields directly, and then ask the
 * helper. The keyboard and closing tests also pin the exceptions, meaning state that must not
 * count as modal or must survive the close.
 */
#include "commands/command_context.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "commands/command_fixture.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

// With no active pane set, or with an id that matches no pane, the lookup falls back to
// "mid-left", so a stale id still yields a pane to act on.
TEST(CommandContextPane, ActivePaneFollowsTheSharedModelElseTheFirstLeaf) {
    CommandFixture f;
    EXPECT_EQ(active_pane_entity(f.state)->id, "mid-left");
    f.state.pane_selection->set_active_pane("mid-right");
    EXPECT_EQ(active_pane_entity(f.state)->id, "mid-right");
    f.state.pane_selection->set_active_pane("gone");
    EXPECT_EQ(active_pane_entity(f.state)->id, "mid-left");
}

TEST(CommandContextPane, SelectedPathsInSelectionOrderElseTheCursorElseNothing) {
    CommandFixture f;
    MidColumnPanel& pane = f.pane();
    EXPECT_TRUE(selected_paths(f.state).empty());
    EXPECT_EQ(hovered_path(f.state), std::nullopt);

    const std::string a = f.dir / "A", b = f.dir / "B", c = f.dir / "C";
    for (const char* name : {"B", "C"}) f.dir.write(name, name);
    std::filesystem::create_directory(a);
    // point_at leaves the selection empty, so the single path returned here can come from the
    // cursor alone.
    f.point_at("C");
    EXPECT_EQ(selected_paths(f.state), std::vector<std::string>{c});
    EXPECT_EQ(hovered_path(f.state), c);

    // B is a file and A a folder, listed here against both name order and folders-first order, so
    // a helper that sorted its result would fail. The cursor is still on C, which must not be
    // added once a selection exists.
    pane.select.selection = {{b, false}, {a, true}};
    EXPECT_EQ(selected_paths(f.state), (std::vector<std::string>{b, a}));
}

// Every setter gets a fresh fixture, so one open input cannot hide that another is not counted.
// The check before the setter shows that the starting state is not modal, and the printed index
// tells which setter failed.
TEST(CommandContextModal, EachInputThatOwnsTheKeyboardCounts) {
    using Set = void (*)(WorkspaceState&, MidColumnPanel&);
    // The lambdas capture nothing, which lets them convert to the plain function pointer type. The
    // tab rename entry uses index 0 on purpose: the field is optional, so a helper testing the
    // number instead of its presence would miss the first tab.
    const std::vector<Set> owners{
        [](WorkspaceState& s, MidColumnPanel&) { s.goto_prefix_pending = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.palette_open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.keymap_open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.settings_open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.remote_form_open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.bulk_rename_open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.bulk_create_open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.run_command_open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.trash_open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.opener_rules_open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.quick_look_open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.pending_confirm = PendingConfirm{}; },
        [](WorkspaceState& s, MidColumnPanel&) { s.list_picker = ListPicker{}; },
        [](WorkspaceState& s, MidColumnPanel&) { s.spotter_open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.search_popup.open = true; },
        [](WorkspaceState& s, MidColumnPanel&) { s.tab_rename_target = 0; },
        [](WorkspaceState&, MidColumnPanel& p) { p.rename.target = "/x/a"; },
        [](WorkspaceState&, MidColumnPanel& p) { p.select.filter_mode = true; },
        [](WorkspaceState&, MidColumnPanel& p) { p.select.find_mode = true; },
    };
    for (size_t i = 0; i < owners.size(); ++i) {
        CommandFixture f;
        EXPECT_FALSE(is_modal_input_active(f.state)) << i;
        owners[i](f.state, f.pane());
        EXPECT_TRUE(is_modal_input_active(f.state)) << i;
    }
}

TEST(CommandContextModal, TheActivityPopoverAndTheOtherPaneDoNotCount) {
    CommandFixture f;
    f.state.activity_open = true;
    // Find mode is set on "mid-right" while "mid-left" is active, so pane inputs count for the
    // active pane alone.
    f.state.center_shell->pane_entity_by_id("mid-right")->select.find_mode = true;
    EXPECT_FALSE(is_modal_input_active(f.state));
}

TEST(CommandContextClose, EveryOverlayClosesButTheRecycleBinPopoverAndPaneInputs) {
    CommandFixture f;
    WorkspaceState& s = f.state;
    s.palette_open = s.keymap_open = s.quick_look_open = true;
    s.list_picker = ListPicker{};
    s.pending_confirm = PendingConfirm{"t", "m", "recycle_ask"};
    s.bulk_create_open = s.run_command_open = s.opener_rules_open = true;
    s.bulk_create_text = "a";
    s.run_command_text = "ls";
    s.opener_rule_input = "x";
    s.settings_open = true;
    s.settings_page = 3;
    // The panes carry their own settings flag besides the workspace's, so it is set on all of them
    // to show that closing reaches more than the active one.
    for (const PanePtr& pane : s.center_shell->pane_entities_in_tree_order()) {
        pane->app.settings_window_open = true;
    }
    s.remote_form_open = s.bulk_rename_open = s.goto_prefix_pending = true;
    s.tab_rename_target = 1;
    s.tab_rename_text = "name";
    s.spotter_open = s.search_popup.open = true;
    s.trash_open = s.activity_open = true;
    f.pane().select.filter_mode = true;
    f.pane().rename.target = "/x/a";

    close_overlays(s);

    EXPECT_FALSE(s.palette_open || s.keymap_open || s.quick_look_open || s.list_picker);
    EXPECT_FALSE(s.pending_confirm.has_value());
    EXPECT_FALSE(s.bulk_create_open || s.run_command_open || s.opener_rules_open);
    // The joined string is empty just when all three texts are, so one comparison covers them.
    EXPECT_EQ(s.bulk_create_text + s.run_command_text + s.opener_rule_input, "");
    // The settings window closes 150 ms later, keeping its page.
    EXPECT_TRUE(s.settings_closing);
    // Closing settings takes two steps: close_overlays marks the window as closing, and this call
    // completes it. Calling it directly spares the test the delay.
    finish_settings_close(s);
    EXPECT_FALSE(s.settings_open);
    EXPECT_EQ(s.settings_page, 3);
    for (const PanePtr& pane : s.center_shell->pane_entities_in_tree_order()) {
        EXPECT_FALSE(pane->app.settings_window_open);
    }
    EXPECT_FALSE(s.remote_form_open || s.bulk_rename_open || s.goto_prefix_pending);
    EXPECT_EQ(s.tab_rename_target, std::nullopt);
    EXPECT_EQ(s.tab_rename_text, "");
    EXPECT_FALSE(s.spotter_open || s.search_popup.open);
    EXPECT_TRUE(s.trash_open && s.activity_open);
    EXPECT_TRUE(f.pane().select.filter_mode);
    EXPECT_EQ(f.pane().rename.target, "/x/a");
}

}  // namespace
}  // namespace tovimar
