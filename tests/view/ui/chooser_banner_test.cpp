/*
 * Checks that the chooser banner exists only when the workspace starts with a chooser file, and
 * that it then sits between the toolbar and the docks with no gap.
 */
#include "view/ui/chooser_banner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>

#include "support/temp_data_dir.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Shows a workspace in a plain top-level window. The workspace is built with that window as its
// parent, and the events are run a few times so that the layout has placed the widgets before a
// test reads their geometry.
struct Window {
    explicit Window(WorkspaceStart start) {
        window.resize(1200, 800);
        workspace = build_story_workspace(std::move(start), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(workspace->view());
        window.show();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    QWidget* find(const char* id) { return window.findChild<QWidget*>(id); }

    QWidget window;
    StoryWorkspace* workspace = nullptr;
};

TEST(ChooserBanner, OnlyInChooserModeBetweenToolbarAndDocks) {
    // Declared before the windows, so the data folder outlives them.
    testing::TempDataDir data;
    {
        Window plain(WorkspaceStart{});
        EXPECT_EQ(plain.find("chooser-banner"), nullptr);
    }
    WorkspaceStart start;
    start.chooser.chooser_file = data.exe_dir() + "/out.txt";
    Window chooser(std::move(start));
    QWidget* banner = chooser.find("chooser-banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->height(), ChooserBanner::kHeight);
    QWidget* toolbar = chooser.find("toolbar-slot");
    QWidget* docks = chooser.find("main-dock");
    // bottom() is the last row inside, so the next widget starts at bottom() + 1.
    EXPECT_EQ(banner->geometry().top(), toolbar->geometry().bottom() + 1);
    EXPECT_EQ(docks->geometry().top(), banner->geometry().bottom() + 1);
    EXPECT_NE(chooser.find("chooser-cancel-banner"), nullptr);
    EXPECT_NE(chooser.find("chooser-confirm-banner"), nullptr);
}

}  // namespace
}  // namespace tovimar
