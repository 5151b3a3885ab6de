// Every action a key can reach does something the user can see, and so does every Yazi command
// value. Actions and values whose work is still to be built sit in one pending list naming who
// builds them; the test fails as soon as one of them gets a handler, so its line goes.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "command_fixture.h"
#include "commands/handler_table.h"
#include "commands/palette_commands.h"
#include "commands/yazi_command_dispatch.h"
#include "pane/pane_navigation.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

// Routing only (they offer their letter to the prompts), the dock area refuses zoom, and F1
// hands the guide's address to the desktop (the window itself does not change).
const std::set<Action> kNoEffectOfTheirOwn = {Action::WhichKeyC, Action::WhichKeyE,
                                              Action::WhichKeyShiftD, Action::DockToggleZoom,
                                              Action::ToggleHelpOverlay};

const std::map<Action, int> kPendingActions = {
};

const std::map<YaziCommand, int> kPendingValues = {
    {YaziCommand::toggle_all, 32},
    {YaziCommand::sort_reverse, 32},
};

// Two tabs, two panes on a temp folder, the cursor on a folder, a frecency file.
struct ReachFixture : CommandFixture {
    ReachFixture() {
        dir.write("a.txt", "a");
        dir.write("b.txt", "b");
        dir.write("sub/c.txt", "c");
        data.write("frecency.json", R"([{"path": ")" + dir.path() + R"("}])");
        shell().new_workspace_tab();
        point_at("sub", true);
    }
    // Recycling runs on the operation worker: it ends before the folder goes.
    ~ReachFixture() { pump(); }
};

std::string observe(const WorkspaceState& s) {
    std::ostringstream out;
    out << "status=" << s.notes.status_message() << '\n';
    for (const bool flag :
         {s.goto_prefix_pending, s.spotter_open, s.palette_open, s.keymap_open, s.bulk_rename_open,
          s.bulk_create_open, s.run_command_open, s.opener_rules_open, s.remote_form_open,
          s.quick_look_open, s.search_popup.open, s.activity_open, s.trash_open, s.settings_open,
          s.quit_requested, s.pending_confirm.has_value(), s.list_picker.has_value(),
          s.spotter_listing != nullptr, s.recent_dirs_listing != nullptr,
          s.tab_rename_target.has_value(), s.pending_request.has_value(),
          s.pane_selection->tab_close_request.has_value(), s.command_runs.pending()}) {
        out << flag;
    }
    out << "\nops=" << s.tracked_ops.tasks.size() << " sort=" << s.yazi_config.sort_by
        << " hidden=" << s.yazi_config.show_hidden << "\ntabs=";
    for (const WorkspaceTab& tab : s.center_shell->tabs) out << tab.label << ',';
    out << " active=" << s.center_shell->active << " pane=" << s.pane_selection->active_pane_id;
    for (const PanePtr& pane : s.center_shell->pane_entities_in_tree_order()) {
        const PaneSelectionState& sel = pane->select;
        out << "\n" << pane->id << " at " << pane->location.current_location << " cursor="
            << (sel.cursor ? sel.cursor->path : "-") << " selected=" << sel.selection.size()
            << " modes=" << sel.filter_mode << sel.find_mode << sel.visual_mode
            << " rename=" << pane->rename.target.value_or("-")
            << " view=" << int(pane->view.view_mode);
    }
    return out.str();
}

TEST(ReachTable, EveryActionWithAListenerChangesWhatTheUserSees) {
    std::map<Action, StateHandlerRow> rows;
    for (const StateHandlerRow& row : workspace_handler_rows()) {
        EXPECT_TRUE(rows.emplace(row.action, row).second) << action_name(row.action) << " twice";
    }
    for (size_t i = 0; i < action_count; ++i) {
        const auto action = static_cast<Action>(i);
        const std::string name(action_name(action));
        if (const auto pending = kPendingActions.find(action); pending != kPendingActions.end()) {
            EXPECT_FALSE(rows.contains(action))
                << name << " has a handler now: take it off the pending list of issue "
                << pending->second;
            continue;
        }
        if (!has_listener(action)) {
            EXPECT_FALSE(rows.contains(action)) << name;
            continue;
        }
        ASSERT_TRUE(rows.contains(action)) << name << " silently does nothing";
        if (kNoEffectOfTheirOwn.contains(action)) continue;

        ReachFixture f;
        if (name.starts_with("story::SwitchTab")) {
            for (int t = 0; t < 7; ++t) f.shell().new_workspace_tab();
            f.shell().switch_to_tab(8);
        }
        if (action == Action::ConfirmDangerYes || action == Action::ConfirmDangerNo) {
            f.state.pending_confirm = PendingConfirm{"t", "m", "x"};
        }
        const std::string before = observe(f.state);
        rows.at(action).run(f.state);
        EXPECT_NE(observe(f.state), before) << name << " changed nothing";
    }
}

TEST(ReachTable, EveryYaziCommandValueChangesWhatTheUserSees) {
    for (uint8_t value = 0; value <= static_cast<uint8_t>(YaziCommand::sort_reverse); ++value) {
        const auto command = static_cast<YaziCommand>(value);
        ReachFixture f;
        if (command == YaziCommand::escape) f.state.palette_open = true;
        const std::string before = observe(f.state);
        dispatch_yazi_command(f.state, command);
        const bool changed = observe(f.state) != before;
        if (const auto pending = kPendingValues.find(command); pending != kPendingValues.end()) {
            EXPECT_FALSE(changed) << "value " << int(value)
                                  << " works now: take it off the pending list of issue "
                                  << pending->second;
        } else {
            EXPECT_TRUE(changed) << "value " << int(value) << " changed nothing";
        }
    }
}

// Palette command numbers whose work is still to be built, with the issue that builds them.
const std::map<PaletteCommand, int> kPendingPaletteCommands = {
    {16, 32}, {57, 32}, {23, 38},
};

// "User guide" hands its address to the desktop; the window itself does not change.
constexpr PaletteCommand kUserGuide = 34;

TEST(ReachTable, EveryPaletteCommandChangesWhatTheUserSees) {
    for (PaletteCommand command = 0; command < 64; ++command) {
        ReachFixture f;
        // "Cancel picker" acts only for a file chooser.
        if (command == 25) f.state.chooser_args.chooser_file = f.dir / "chosen.txt";
        f.state.palette_open = true;
        const std::string before = observe(f.state);
        f.state.palette_open = false;
        const std::string closed = observe(f.state);
        f.state.palette_open = true;
        dispatch_palette_command(f.state, command);
        const std::string after = observe(f.state);
        EXPECT_FALSE(f.state.palette_open) << "command " << int(command);
        if (const auto pending = kPendingPaletteCommands.find(command);
            pending != kPendingPaletteCommands.end()) {
            EXPECT_EQ(after, closed) << "command " << int(command)
                                     << " works now: take it off the pending list of issue "
                                     << pending->second;
        } else if (command != kUserGuide) {
            EXPECT_NE(after, closed) << "command " << int(command) << " changed nothing";
        }
        EXPECT_NE(after, before);
    }
}

}  // namespace
}  // namespace tovimar
