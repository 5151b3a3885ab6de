/*
 * Builds the whole workspace in a real window and checks that the state, the widgets and the saved
 * files agree. A change made through update shows in the state at once but reaches the widgets in
 * a queued refresh, so tests run the event loop before they look at widgets. The layout and the
 * session are read back from disk, and resizes and handle drags check the arithmetic of the dock
 * and split sizes.
 */
#include "workspace/ui/story_workspace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "data/json_strict.h"
#include "data/session.h"
#include "kit/dock_area.h"
#include "support/temp_data_dir.h"
#include "workspace/ui/center_split_view.h"

namespace tovimar {
namespace {

using testing::read_text;

class StoryWorkspaceTest : public ::testing::Test {
protected:
    // Called by each test instead of SetUp, so that a test can write configuration files before
    // the workspace is built.
    void open(QSize size = {1440, 900}) {
        window = std::make_unique<QWidget>();
        window->resize(size);
        WorkspaceStart start;
        workspace = build_story_workspace(std::move(start), window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(workspace->view());
        window->show();
        QCoreApplication::processEvents();
    }
    QWidget* find(const char* name) const { return window->findChild<QWidget*>(name); }
    const PaneNode& tree() const { return workspace->state().center_shell->tree; }
    // Needs a split at the root, as the start layout has.
    float root_share() const { return tree().as_split()->ratio; }

    testing::TempDataDir data;
    std::unique_ptr<QWidget> window;
    StoryWorkspace* workspace = nullptr;
};

TEST_F(StoryWorkspaceTest, UpdatesInOneTurnCoalesceIntoOneRefresh) {
    open();
    int refreshes = 0;
    QObject::connect(workspace, &StoryWorkspace::refreshed, [&] { ++refreshes; });
    for (uint8_t page = 1; page <= 10; ++page) {
        workspace->update([page](WorkspaceState& s) { s.settings_page = page; });
    }
    EXPECT_EQ(workspace->state().settings_page, 10);
    // The state already holds page 10, but the refresh is still queued; the ten updates then share
    // a single one.
    EXPECT_EQ(refreshes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(StoryWorkspaceTest, StartLayoutAndItsLayoutFile) {
    open();
    EXPECT_EQ(workspace->view()->objectName(), "story-workspace");
    ASSERT_NE(find("main-dock"), nullptr);
    ASSERT_NE(find("title-bar-slot"), nullptr);
    ASSERT_NE(find("status-line-slot"), nullptr);
    EXPECT_EQ(workspace->dock_area()->dock_extent(DockPlacement::left), 232);
    // A closed dock has an extent of 0 whatever its stored size: the right dock is written to the
    // layout file below with size 320 and open false.
    EXPECT_EQ(workspace->dock_area()->dock_extent(DockPlacement::right), 0);
    EXPECT_EQ(workspace->dock_area()->dock_extent(DockPlacement::bottom), 0);
    ASSERT_NE(find("left-dock"), nullptr);
    EXPECT_TRUE(find("left-dock")->isVisible());
    EXPECT_TRUE(find("center-shell")->isVisible());
    // A closed panel may have no widget at all or a hidden one; both are accepted.
    EXPECT_FALSE(find("preview") && find("preview")->isVisible());
    EXPECT_FALSE(find("bottom-dock") && find("bottom-dock")->isVisible());
    EXPECT_FLOAT_EQ(root_share(), 0.5f);
    EXPECT_TRUE(find("pane-split-h-0")->isVisible());
    EXPECT_TRUE(find("pane-root-mid-left")->isVisible());
    EXPECT_TRUE(find("pane-root-mid-right")->isVisible());

    // No layout was changed by this test, so the file must have been written by opening the
    // workspace.
    Result<Json> file = parse_json_strict(read_text(data.exe_dir() + "/docks-step1.json"));
    ASSERT_TRUE(file);
    const Json& json = *file;
    EXPECT_EQ(json["version"], 23);
    EXPECT_EQ(json["center"]["panel_name"], "center-shell");
    EXPECT_EQ(json["left_dock"]["panel"]["panel_name"], "left-dock");
    EXPECT_EQ(json["left_dock"]["placement"], "left");
    EXPECT_EQ(json["left_dock"]["size"], 232);
    EXPECT_EQ(json["left_dock"]["open"], true);
    EXPECT_EQ(json["right_dock"]["panel"]["panel_name"], "preview");
    EXPECT_EQ(json["right_dock"]["size"], 320);
    EXPECT_EQ(json["right_dock"]["open"], false);
    // The bottom dock has no entry at all until it is created, unlike the right dock, which is
    // stored as closed.
    EXPECT_FALSE(json.contains("bottom_dock"));
}

TEST_F(StoryWorkspaceTest, BottomToggleCreatesRemovesCreates) {
    open();
    for (const bool exists : {true, false, true}) {
        // The same call runs in each pass and the dock alternates: present with extent 220, gone
        // with 0, present again. Closing it removes the layout entry rather than only hiding the
        // widget.
        workspace->update([](WorkspaceState& s) { defer_layout_change(s); });
        QCoreApplication::processEvents();
        EXPECT_EQ(workspace->state().dock_layout.bottom.has_value(), exists);
        EXPECT_EQ(workspace->dock_area()->dock_extent(DockPlacement::bottom), exists ? 220 : 0);
    }
    EXPECT_TRUE(find("bottom-dock")->isVisible());
}

TEST_F(StoryWorkspaceTest, DraggingTheHandleMovesTheShareAgainstTheWindowWidth) {
    open();
    QWidget* handle = find("pane-split-h-0");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(handle->width(), 9);
    const QPoint start = handle->rect().center();
    for (const int d : {144, -72, 2000}) {
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(d, 0)),
                         handle->mapToGlobal(QPointF(start + QPoint(d, 0))), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &move);
        // The distance is divided by the full window width of 1440, not by the width of the
        // center. A drag of 144 gives 0.5 + 0.1 = 0.6, one of -72 gives 0.45, and 2000 gives about
        // 1.89, which is held at 0.85.
        const float expected = std::clamp(0.5f + d / 1440.0f, 0.15f, 0.85f);
        EXPECT_NEAR(root_share(), expected, 1e-4) << d;
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(d, 0));
        EXPECT_FALSE(workspace->state().center_shell->split_drag);
        // The double click puts the share back to 0.5, so each pass starts from the same value.
        // The handle is looked up again afterwards because a refresh may have replaced the widget.
        QTest::mouseDClick(find("pane-split-h-0"), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FLOAT_EQ(root_share(), 0.5f);
        handle = find("pane-split-h-0");
    }
}

TEST_F(StoryWorkspaceTest, ClosingTheWindowWritesTheSplitIntoTheSession) {
    open();
    // Path "0" names the root split, whose ratio is the one read from the session below.
    workspace->update(
        [](WorkspaceState& s) { set_split_ratio_at_path(s.center_shell->tree, "0", 0.3f); });
    QCoreApplication::processEvents();
    window->close();
    // No event is processed between the close and this load, so the session must be on disk by the
    // time close returns.
    std::optional<SessionState> session = load_session();
    ASSERT_TRUE(session);
    ASSERT_EQ(session->tabs.size(), 1u);
    ASSERT_TRUE(session->tabs[0].layout);
    // The ratio was set as a float, so the stored number is only close to 0.3 and is compared with
    // a tolerance.
    EXPECT_NEAR((*session->tabs[0].layout)["ratio"].get<double>(), 0.3, 1e-6);
}

TEST_F(StoryWorkspaceTest, NarrowWindowSetsTheLeftDockOnceAndKeepsADraggedWidth) {
    open();
    window->resize(899, 700);
    QCoreApplication::processEvents();
    // At width 899 the dock drops to 48. The 120 set next must survive a resize to 850, which
    // stays in the narrow range, so the preset is applied on entering the range and not at each
    // resize. At 1439 the dock is back at 232.
    EXPECT_EQ(workspace->state().dock_layout.left->size, 48);
    workspace->update_local([](WorkspaceState& s) { s.dock_layout.left->size = 120; });
    window->resize(850, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(workspace->state().dock_layout.left->size, 120);
    window->resize(1439, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(workspace->state().dock_layout.left->size, 232);
    EXPECT_EQ(workspace->dock_area()->dock_extent(DockPlacement::left), 232);
}

TEST_F(StoryWorkspaceTest, TitleFollowsTheActivePaneWithATemplate) {
    // Must be written before open, since the title is checked right after the workspace is built.
    data.write("yazi/yazi.toml", "[mgr]\ntitle_format = \"{app}: {cwd}\"\n");
    open();
    const std::string location =
        workspace->state().center_shell->pane_entity_by_id("mid-left")->location.current_location;
    EXPECT_EQ(window->windowTitle().toStdString(), "Tovimar: " + location);
}

}  // namespace
}  // namespace tovimar
