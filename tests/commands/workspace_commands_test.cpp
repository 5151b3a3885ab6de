/*
 * Runs workspace commands on a fixture's state and checks the status text, the panes and the
 * stored config. Each test builds its own fixture, so no selection or sort order carries over.
 */
#include "commands/workspace_commands.h"

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "data/yazi_config.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

TEST(WorkspaceCommands, SortOrderFlipsEveryPaneAndWritesYaziToml) {
    CommandFixture f;
    // Descending comes first because the fixture starts ascending; the second pass shows that a
    // repeat undoes the flip.
    for (const bool reversed : {true, false}) {
        toggle_sort_order(f.state);
        EXPECT_EQ(f.status(), reversed ? "sort order: descending" : "sort order: ascending");
        EXPECT_EQ(load_yazi_config().sort_reverse, reversed);
        for (const PanePtr& pane : f.shell().pane_entities_in_tree_order())
            EXPECT_EQ(pane->view.ascending, !reversed) << pane->id;
    }
}

TEST(WorkspaceCommands, InvertSelectionOfTheActivePane) {
    CommandFixture f;
    f.dir.write("a.txt", "a");
    f.dir.write("b.txt", "b");
    f.point_at("a.txt");
    invert_pane_selection(f.state);
    EXPECT_EQ(f.pane().select.selection.size(), 2u);
    EXPECT_EQ(f.status(), "selection inverted");
}

}  // namespace
}  // namespace tovimar
