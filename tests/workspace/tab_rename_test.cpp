#include "workspace/tab_rename.h"

#include <gtest/gtest.h>

#include "workspace_test_support.h"

namespace tovimar {
namespace {

using testing::WorkspaceFixture;

TEST(TabRename, BeginCommitAndKeepOnBlank) {
    WorkspaceFixture f;
    f.open_tabs(2);
    begin_tab_rename(f.state, 1);
    EXPECT_EQ(f.state.tab_rename_target, f.shell().tabs[1].id);
    EXPECT_EQ(f.state.tab_rename_text, "tab2");
    f.state.tab_rename_text = "  docs ";
    commit_tab_rename(f.state);
    EXPECT_FALSE(f.state.tab_rename_target);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "docs"}));
    EXPECT_TRUE(f.state.center_change.center_save);

    begin_tab_rename(f.state, 0);
    f.state.tab_rename_text = "   ";
    commit_tab_rename(f.state);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "docs"}));

    begin_tab_rename(f.state, 0);
    f.state.tab_rename_text = "docs";
    commit_tab_rename(f.state);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"docs (2)", "docs"}));
}

TEST(TabRename, PinnedTabsAndEscape) {
    WorkspaceFixture f;
    f.open_tabs(2);
    f.shell().toggle_tab_pin(0);
    begin_tab_rename(f.state, 0);
    EXPECT_FALSE(f.state.tab_rename_target);

    begin_tab_rename(f.state, 1);
    f.state.tab_rename_text = "gone";
    EXPECT_TRUE(cancel_tab_rename(f.state));
    EXPECT_FALSE(cancel_tab_rename(f.state));
    commit_tab_rename(f.state);  // nothing runs
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab2"}));

    begin_tab_rename(f.state, 7);  // beyond the list: no tab to rename
    EXPECT_FALSE(f.state.tab_rename_target);
}

// The rename holds the tab, not its place: a move, a new tab or a closed neighbour during the
// rename still commits on the tab that was double-clicked; a tab gone by then renames nothing.
TEST(TabRename, FollowsItsTabAndSaysWhenTheTabIsGone) {
    WorkspaceFixture f;
    f.open_tabs(3);  // tab3 active
    begin_tab_rename(f.state, 2);
    f.shell().swap_active_tab(1);  // "}" wraps tab3 to the front
    f.shell().new_workspace_tab();
    EXPECT_EQ(tab_rename_index(f.state), 0u);
    f.state.tab_rename_text = "docs";
    commit_tab_rename(f.state);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"docs", "tab2", "tab1", "tab4"}));

    begin_tab_rename(f.state, 1);
    f.shell().close_workspace_tab(1);
    EXPECT_EQ(tab_rename_index(f.state), std::nullopt);
    f.state.tab_rename_text = "lost";
    commit_tab_rename(f.state);
    EXPECT_EQ(f.state.notes.status_message(), "item no longer exists");
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"docs", "tab1", "tab4"}));

    begin_tab_rename(f.state, 1);
    f.shell().toggle_tab_pin(1);
    f.state.tab_rename_text = "pinned meanwhile";
    commit_tab_rename(f.state);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"docs", "tab1", "tab4"}));
}

}  // namespace
}  // namespace tovimar
