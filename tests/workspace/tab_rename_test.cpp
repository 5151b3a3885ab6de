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
    EXPECT_EQ(f.state.tab_rename_target, 1u);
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

    begin_tab_rename(f.state, 7);  // beyond the list: an empty input, nothing to rename
    EXPECT_EQ(f.state.tab_rename_text, "");
    f.state.tab_rename_text = "x";
    commit_tab_rename(f.state);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab2"}));
}

}  // namespace
}  // namespace tovimar
