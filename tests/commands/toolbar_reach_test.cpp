// Every toolbar button and every entry of its menus does something the user can see on a
// workspace.

#include <gtest/gtest.h>

#include "commands/organize_menu.h"
#include "commands/toolbar_commands.h"
#include "reach_fixture.h"
#include "view/model/toolbar_model.h"
#include "workspace/layout_verbs.h"

namespace tovimar {
namespace {

using testing::observe;
using testing::ReachFixture;

bool opens_menu(const std::string& id) {
    return id == "tb-create-more" || id == "tb-organize" || id == "sort-menu" ||
           id == "layout" || id == "tb-more";
}

void expect_visible_change(const std::string& what, const std::function<void(ReachFixture&)>& run,
                           const std::function<void(ReachFixture&)>& before = {}) {
    ReachFixture f;
    if (before) before(f);
    const std::string seen = observe(f.state);
    run(f);
    EXPECT_NE(observe(f.state), seen) << what << " changed nothing";
}

TEST(ToolbarReach, EveryButtonChangesWhatTheUserSees) {
    std::vector<ToolbarButtonSpec> buttons = toolbar_buttons(true, true);
    for (const ToolbarButtonSpec& spec : buttons) {
        if (opens_menu(spec.id)) continue;
        // Grid and tree are shown from Details; Details is reached back from Grid.
        const auto set_up = [&](ReachFixture& f) {
            if (spec.id == "view-details") run_toolbar_button(f.state, "view-grid");
        };
        expect_visible_change(spec.id, [&](ReachFixture& f) {
            EXPECT_TRUE(run_toolbar_button(f.state, spec.id)) << spec.id;
        }, set_up);
    }
}

TEST(ToolbarReach, EveryMenuEntryChangesWhatTheUserSees) {
    for (const ToolbarMenuEntry& entry : new_menu_entries()) {
        if (entry.id.empty()) continue;
        expect_visible_change(entry.id, [&](ReachFixture& f) {
            EXPECT_TRUE(run_toolbar_menu_entry(f.state, entry.id)) << entry.id;
        });
    }
    for (const ToolbarMenuEntry& entry : more_menu_tool_entries()) {
        expect_visible_change(entry.id, [&](ReachFixture& f) {
            EXPECT_TRUE(run_toolbar_menu_entry(f.state, entry.id)) << entry.id;
        });
    }
    for (size_t column = 0; column < 4; ++column) {
        expect_visible_change("sort " + std::to_string(column), [&](ReachFixture& f) {
            choose_sort_column(f.state, column, active_column_sort_key(f.state));
        });
    }
    for (const ToolbarMenuEntry& entry : layout_menu_entries({})) {
        if (entry.id.empty()) continue;
        // Closing a pane needs a second one in the tab; a fresh tab has two.
        expect_visible_change(entry.id, [&](ReachFixture& f) {
            EXPECT_TRUE(run_layout_verb(f.state, entry.id, note_now())) << entry.id;
        });
    }
    for (const OrganizeEntry& entry : organize_menu_entries()) {
        // The guide's address goes to the desktop; the window itself does not change.
        if (entry.label == "User guide") continue;
        expect_visible_change(entry.label, [&](ReachFixture& f) { entry.run(f.state); });
    }
}

}  // namespace
}  // namespace tovimar
