// Every action a key can reach does something the user can see, and so does every Yazi command
// value. Actions and values whose work is still to be built sit in one pending list naming who
// builds them; the test fails as soon as one of them gets a handler, so its line goes.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "reach_fixture.h"
#include "commands/handler_table.h"
#include "commands/palette_commands.h"
#include "commands/yazi_command_dispatch.h"
#include "pane/pane_navigation.h"

namespace tovimar {
namespace {

using testing::observe;
using testing::ReachFixture;

// Routing only (they offer their letter to the prompts), the dock area refuses zoom, and F1
// hands the guide's address to the desktop (the window itself does not change).
const std::set<Action> kNoEffectOfTheirOwn = {Action::WhichKeyC, Action::WhichKeyE,
                                              Action::WhichKeyShiftD, Action::DockToggleZoom,
                                              Action::ToggleHelpOverlay};

const std::map<Action, int> kPendingActions = {};

const std::map<YaziCommand, int> kPendingValues = {};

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
        if (command != kUserGuide) {
            EXPECT_NE(after, closed) << "command " << int(command) << " changed nothing";
        }
        EXPECT_NE(after, before);
    }
}

}  // namespace
}  // namespace tovimar
