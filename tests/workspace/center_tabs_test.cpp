/*
 * Drives the tab operations of a centre shell and compares the resulting labels, their order and
 * the active index. The table test gives each row a new shell, runs its steps and states the whole
 * expected list. The later tests look at what a tab owns beyond its label: layout, panes, active
 * pane, pin and tint. Operations take a position in the list, while tints and stored states go by
 * tab id, so a move changes positions but leaves those entries valid.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "center_test_support.h"
#include "workspace/center_shell.h"

namespace tovimar {
namespace {

using testing::CenterFixture;

std::vector<std::string> labels(const CenterShell& shell) {
    std::vector<std::string> out;
    for (const WorkspaceTab& tab : shell.tabs) out.push_back(tab.label);
    return out;
}

// `count` tabs tab1 … tab{count}; the last one is active.
void open_tabs(CenterShell& shell, int count) {
    // The start tab counts as the first, so the loop begins at 1.
    for (int i = 1; i < count; ++i) shell.new_workspace_tab();
}

struct TabCase {
    const char* name;
    std::function<void(CenterShell&)> steps;
    std::vector<std::string> labels;
    size_t active;
};

TEST(CenterShellTabs, EdgeCases) {
    const TabCase cases[] = {
        {"start", [](CenterShell&) {}, {"tab1"}, 0},
        {"tab2 reused after closing",
         [](CenterShell& s) {
             // Closing tab2 frees its number, and the new tab takes that instead of 4 but still
             // goes to the end.
             open_tabs(s, 3);
             s.close_workspace_tab(1);
             s.new_workspace_tab();
         },
         {"tab1", "tab3", "tab2"},
         2},
        {"Tab2 does not block tab2",
         [](CenterShell& s) {
             open_tabs(s, 2);
             s.rename_workspace_tab(1, "Tab2");
             s.new_workspace_tab();
         },
         {"tab1", "Tab2", "tab2"},
         2},
        {"rename collisions",
         [](CenterShell& s) {
             // Blanks around a name are cut first, so the second rename also asks for tab1; with
             // tab1 and tab1 (2) taken it gets (3).
             open_tabs(s, 3);
             s.rename_workspace_tab(1, "tab1");
             s.rename_workspace_tab(2, " tab1\t");
         },
         {"tab1", "tab1 (2)", "tab1 (3)"},
         2},
        {"rename to its own label or blanks",
         [](CenterShell& s) {
             // A tab doesn't collide with itself, otherwise the first rename would give tab1 (2).
             // A name of blanks only is ignored.
             open_tabs(s, 2);
             s.rename_workspace_tab(0, "tab1");
             s.rename_workspace_tab(1, "   ");
         },
         {"tab1", "tab2"},
         1},
        {"swap +1 on the last wraps",
         [](CenterShell& s) {
             // From index 2, one step on wraps to 0 and the two tabs trade places, so tab2 in the
             // middle doesn't move. The active index goes with the tab.
             open_tabs(s, 3);
             s.swap_active_tab(1);
         },
         {"tab3", "tab2", "tab1"},
         0},
        {"swap -1 on the first wraps",
         [](CenterShell& s) {
             open_tabs(s, 3);
             s.switch_to_tab(0);
             s.swap_active_tab(-1);
         },
         {"tab3", "tab2", "tab1"},
         2},
        {"swap a single tab", [](CenterShell& s) { s.swap_active_tab(1); }, {"tab1"}, 0},
        {"move 0 to 3 of four",
         [](CenterShell& s) {
             // The target is a gap counted while the tab is still in the list: gap 3 lies before
             // tab4, and once tab1 is taken out that is index 2.
             open_tabs(s, 4);
             s.move_workspace_tab(0, 3);
         },
         {"tab2", "tab3", "tab1", "tab4"},
         3},
        {"move 2 to 2 and to 3",
         [](CenterShell& s) {
             // Gaps 2 and 3 are the ones on either side of tab3, so both moves change nothing.
             open_tabs(s, 4);
             s.move_workspace_tab(2, 2);
             s.move_workspace_tab(2, 3);
         },
         {"tab1", "tab2", "tab3", "tab4"},
         3},
        {"move beyond the count goes last",
         [](CenterShell& s) {
             open_tabs(s, 4);
             s.move_workspace_tab(0, 99);
         },
         {"tab2", "tab3", "tab4", "tab1"},
         2},
        {"move the active tab",
         [](CenterShell& s) {
             open_tabs(s, 4);
             s.move_workspace_tab(3, 0);
         },
         {"tab4", "tab1", "tab2", "tab3"},
         0},
        {"close the active last tab",
         [](CenterShell& s) {
             open_tabs(s, 3);
             s.close_workspace_tab(2);
         },
         {"tab1", "tab2"},
         1},
        {"close left of the active tab",
         [](CenterShell& s) {
             // The active tab stays tab3, so its index must drop from 2 to 1.
             open_tabs(s, 3);
             s.close_workspace_tab(0);
         },
         {"tab2", "tab3"},
         1},
        {"close the last tab is refused",
         [](CenterShell& s) { s.close_workspace_tab(0); },
         {"tab1"},
         0},
        {"close others keeps the pinned tabs",
         [](CenterShell& s) {
             open_tabs(s, 4);
             s.toggle_tab_pin(1);
             s.toggle_tab_pin(3);
             s.close_other_tabs(3);
         },
         {"tab2", "tab4"},
         1},
        {"duplicate keeps the active tab",
         [](CenterShell& s) {
             // The copy keeps the label without a number and goes right after its source, which
             // pushes the active tab from 2 to 3.
             open_tabs(s, 3);
             s.duplicate_workspace_tab(0);
         },
         {"tab1", "tab1", "tab2", "tab3"},
         3},
        {"an index beyond the list",
         [](CenterShell& s) {
             s.switch_to_tab(5);
             s.duplicate_workspace_tab(5);
             s.rename_workspace_tab(5, "x");
             s.close_other_tabs(5);
             s.move_workspace_tab(5, 0);
         },
         {"tab1"},
         0},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.name);
        CenterFixture f;
        c.steps(f.shell);
        EXPECT_EQ(labels(f.shell), c.labels);
        EXPECT_EQ(f.shell.active, c.active);
        // There are as many stored states as tabs, the active one included: a closed tab must not
        // leave its entry behind.
        EXPECT_EQ(f.shell.tab_states.size(), f.shell.tabs.size());
    }
}

TEST(CenterShellTabs, EachTabKeepsItsOwnLayoutPanesAndActivePane) {
    CenterFixture f;
    f.shell.panes["mid-right"]->location.current_location = "/srv/";
    f.model->set_active_pane("mid-right");
    const CenterChange made = f.shell.new_workspace_tab();
    EXPECT_TRUE(made.tabs && made.panes && made.center_save);
    EXPECT_EQ(f.shell.next_tab_id, 3u);
    // Holding the pointer lets the test compare identity later: the same pane object must return,
    // not a new one at the same place.
    const PanePtr first_tab_right = f.shell.tab_states[1].panes["mid-right"];
    EXPECT_NE(f.shell.panes["mid-right"], first_tab_right);  // fresh panes, same places
    EXPECT_EQ(f.shell.panes["mid-right"]->location.current_location, "/srv/");
    EXPECT_EQ(f.model->active_pane_id, "mid-right");

    f.shell.split_active_pane(PaneSplitCode::new_below);
    const PaneNode second_layout = f.shell.tree;
    f.shell.switch_to_tab(0);
    EXPECT_EQ(f.shell.panes.size(), 2u);
    EXPECT_EQ(f.shell.panes["mid-right"], first_tab_right);  // kept alive while inactive
    EXPECT_EQ(f.model->active_pane_id, "mid-right");
    f.shell.switch_to_tab(1);
    EXPECT_EQ(f.shell.tree, second_layout);
    // The split made mid-3 the active pane of this tab. Both tabs share one selection model, so
    // each switch has to put the tab's own active pane back into it.
    EXPECT_EQ(f.model->active_pane_id, "mid-3");
}

TEST(CenterShellTabs, CloseOthersOnThePinnedActiveTabKeepsItsLivePanes) {
    CenterFixture f;
    open_tabs(f.shell, 3);
    f.shell.toggle_tab_pin(0);
    f.shell.toggle_tab_pin(2);
    // The split changes the live tree after the tab was opened. Closing the others must keep that
    // tree and the same panes, not reload the tab from an older stored state.
    f.shell.split_active_pane(PaneSplitCode::new_right);
    const PaneNode tree = f.shell.tree;
    const PaneMap panes = f.shell.panes;
    f.shell.close_other_tabs(2);
    EXPECT_EQ(labels(f.shell), (std::vector<std::string>{"tab1", "tab3"}));
    EXPECT_EQ(f.shell.active, 1u);
    EXPECT_EQ(f.shell.tree, tree);
    EXPECT_EQ(f.shell.panes, panes);
}

TEST(CenterShellTabs, CloseRequestsAndPinsAndTints) {
    CenterFixture f;
    EXPECT_FALSE(f.shell.request_tab_close(0));  // the only tab
    open_tabs(f.shell, 2);
    f.shell.toggle_tab_pin(1);
    // A pin blocks only the request, which leaves nothing in the model to take;
    // close_workspace_tab further down still closes this pinned tab.
    EXPECT_FALSE(f.shell.request_tab_close(1));
    EXPECT_FALSE(f.model->take_tab_close_request());
    EXPECT_TRUE(f.shell.request_tab_close(0));
    // The request holds the id and not the index, so it names the same tab even if the order
    // changes before it is taken. Taking it clears it.
    EXPECT_EQ(f.model->take_tab_close_request(), 1u);  // the tab's id
    EXPECT_FALSE(f.model->take_tab_close_request());

    f.shell.set_tab_tint(1, "#ff0000");
    EXPECT_EQ(f.shell.tints[2], "#ff0000");
    f.shell.set_tab_tint(1, std::nullopt);
    EXPECT_FALSE(f.shell.tints.contains(2));
    f.shell.close_workspace_tab(1);
    EXPECT_TRUE(f.shell.pinned.empty());
    EXPECT_FALSE(f.shell.tab_states.contains(2));
}

}  // namespace
}  // namespace tovimar
