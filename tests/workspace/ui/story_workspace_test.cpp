#include "workspace/ui/story_workspace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

namespace tovimar {
namespace {

TEST(StoryWorkspaceController, UpdatesInOneTurnCoalesceIntoOneRefresh) {
    QWidget window;
    StoryWorkspace* workspace = build_story_workspace(AppSettings{}, &window);
    int refreshes = 0;
    QObject::connect(workspace, &StoryWorkspace::refreshed, [&] { ++refreshes; });
    workspace->update([](WorkspaceState& s) { s.settings_page = 1; });
    workspace->update([](WorkspaceState& s) { s.settings_page = 2; });
    EXPECT_EQ(workspace->state().settings_page, 2);
    EXPECT_EQ(refreshes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 1);
    workspace->update([](WorkspaceState& s) { s.settings_open = true; });
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(workspace->center()->objectName(), "workspace-center");
    EXPECT_EQ(workspace->center()->parentWidget(), workspace->view());
}

}  // namespace
}  // namespace tovimar
