#include "workspace/pane_event_routing.h"

#include <gtest/gtest.h>

#include "workspace/tab_rename.h"
#include "workspace_test_support.h"

namespace tovimar {
namespace {

using testing::WorkspaceFixture;

TEST(PaneEventRouting, ServesEachRequestOnceInOrder) {
    WorkspaceFixture f;
    f.open_tabs(2);
    begin_tab_rename(f.state, 0);
    f.state.tab_rename_text = "work";
    PaneSelection& model = *f.state.pane_selection;
    model.mark_pane_clicked();
    model.post_status("copied 3 items");
    model.mark_row_pressed();
    model.request_remote_form();
    model.request_open_in_other("/tmp/");
    model.request_focus_pane(1);
    route_pane_events(f.state, f.now);
    EXPECT_TRUE(f.state.new_folder_request);
    EXPECT_EQ(status_message(f.state), "copied 3 items");
    EXPECT_FALSE(f.state.tab_rename_target);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"work", "tab2"}));
    EXPECT_EQ(f.state.pending_request, "remote:");
    EXPECT_EQ(f.shell().pane_entity_by_id("mid-right")->location.current_location, "/tmp/");
    EXPECT_EQ(model.focus_pane_request, 1u);  // left for whoever serves it
    EXPECT_FALSE(model.status_text);
    EXPECT_FALSE(model.pending_request);
    EXPECT_FALSE(model.open_in_other);
}

TEST(PaneEventRouting, ANewTabPathAndATabCloseRequest) {
    WorkspaceFixture f;
    f.state.pane_selection->request_open_in_active("/tmp/");
    route_pane_events(f.state, f.now);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab2"}));
    EXPECT_EQ(f.shell().active, 1u);

    f.state.activity.begin_task("Copy", "copy", 1);
    f.shell().request_tab_close(0);
    route_pane_events(f.state, f.now);
    ASSERT_TRUE(f.state.pending_confirm);
    EXPECT_EQ(f.state.pending_confirm->kind, "close_tab_busy:1");
    EXPECT_FALSE(f.state.pane_selection->tab_close_request);
}

}  // namespace
}  // namespace tovimar
