/*
 * Sends synthetic mouse events to a complete workspace in a shown window and checks what the
 * listeners on its root do with them: log a press, take the focus, move an overlay, commit a tab
 * rename, hand a file drag to the system and move a drag ghost. Events go to child panes as well
 * as to the root view, so the tests also show that the root learns of events that land on its
 * children. Results are read from the workspace state, from widgets and from the log file.
 */
#include "workspace/ui/root_listeners.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <QDeadlineTimer>
#include <memory>

#include "data/app_log.h"
#include "left_dock/dock_pointer.h"
#include "support/temp_data_dir.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

using testing::read_text;

class RootListenersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Members are constructed before SetUp runs, so the temporary data folder already exists
        // when the log is opened.
        reset_app_log_for_tests();
        open_app_log();
        window = std::make_unique<QWidget>();
        window->resize(1440, 900);
        workspace = build_story_workspace(WorkspaceStart{}, window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(workspace->view());
        window->show();
        // Delivers the show and layout events, so that the panes have their geometry before a test
        // maps positions through them.
        QCoreApplication::processEvents();
    }
    void TearDown() override { reset_app_log_for_tests(); }
    QWidget* find(const char* name) const { return window->findChild<QWidget*>(name); }
    // Builds the event by hand so that the held buttons are stated in it, with the position in the
    // target's own coordinates. Each move carries a later timestamp than the one before.
    void move_to(QWidget* target, QPoint pos, Qt::MouseButtons held) {
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), target->mapToGlobal(QPointF(pos)),
                         Qt::NoButton, held, {});
        move.setTimestamp(++timestamp);
        QCoreApplication::sendEvent(target, &move);
    }

    // Declared before the window and so destroyed after it: whatever the workspace does while it
    // is torn down still finds the folder.
    testing::TempDataDir data;
    std::unique_ptr<QWidget> window;
    StoryWorkspace* workspace = nullptr;
    quint64 timestamp = 0;
};

TEST_F(RootListenersTest, APressIsLoggedOnceAndGivesTheRootTheFocus) {
    QWidget* leaf = find("pane-root-mid-right");
    ASSERT_NE(leaf, nullptr);
    auto* input = new QLineEdit(workspace->view());
    input->show();
    // The focus is put on a field first, so that the later check proves the press moved it to the
    // root.
    input->setFocus();
    QTest::mouseClick(leaf, Qt::RightButton, Qt::ControlModifier, QPoint(10, 20));
    // The log line holds window coordinates, so the point inside the pane is mapped before the
    // text is built.
    const QPoint at = leaf->mapTo(window.get(), QPoint(10, 20));
    const std::string text = read_text(app_log_path().value_or(""));
    const std::string line = "[click] button=right x=" + std::to_string(at.x()) +
                             " y=" + std::to_string(at.y()) +
                             " clicks=1 ctrl=true shift=false alt=false";
    const size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("[click]", first + 1), std::string::npos);
    EXPECT_EQ(QApplication::focusWidget(), workspace->view());
    // A widget that takes focus by click keeps it.
    QTest::mouseClick(input, Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), workspace->view());
}

TEST_F(RootListenersTest, OverlayMovesFollowTheHeldPointerAndEndOnRelease) {
    QWidget* leaf = find("pane-root-mid-left");
    workspace->update_local(
        [](WorkspaceState& s) { begin_overlay_move(s.overlay_moves, "confirm-overlay", 100, 50); });
    // Maps the window's corner into the pane, so that origin + (x, y) means window point (x, y).
    // The overlay move begins at (100, 50) and the pointer goes to (130, 90), which gives the
    // offset (30, 40).
    const QPoint origin = leaf->mapFrom(window.get(), QPoint(0, 0));
    move_to(leaf, origin + QPoint(130, 90), Qt::LeftButton);
    EXPECT_EQ(overlay_drag_offset(workspace->state().overlay_moves, "confirm-overlay"),
              (OverlayOffset{30, 40}));
    QTest::mouseRelease(leaf, Qt::LeftButton, {}, origin + QPoint(130, 90));
    EXPECT_FALSE(workspace->state().overlay_moves.active);
    // Reopened later, the overlay sits where it was moved to.
    EXPECT_EQ(overlay_drag_offset(workspace->state().overlay_moves, "confirm-overlay"),
              (OverlayOffset{30, 40}));
}

TEST_F(RootListenersTest, ALeftPressCommitsAnOpenTabRenameExceptOnItsInput) {
    int commits = 0;
    // Three clicks must leave the count at 0: one before a rename is open, one on the rename input
    // and one with the right button. The callback clears the target itself, and the last check
    // reads that.
    workspace->root_listeners()->set_tab_rename_commit([&](WorkspaceState& s) {
        ++commits;
        s.tab_rename_target.reset();
    });
    QWidget* leaf = find("pane-root-mid-left");
    QTest::mouseClick(leaf, Qt::LeftButton);
    EXPECT_EQ(commits, 0);
    // Tab 0 is a valid target, so whether a rename is open depends on the optional holding a value
    // and not on the number.
    workspace->update_local([](WorkspaceState& s) { s.tab_rename_target = 0; });
    KitLineEdit* input = workspace->inputs().tab_rename_input;
    input->show();
    QTest::mouseClick(input, Qt::LeftButton);
    EXPECT_EQ(commits, 0);
    QTest::mouseClick(leaf, Qt::RightButton);
    EXPECT_EQ(commits, 0);
    QTest::mouseClick(leaf, Qt::LeftButton);
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(workspace->state().tab_rename_target);
}

TEST_F(RootListenersTest, AFileDragLeavingTheWindowGoesOnAsAnOutsideDragOnce) {
    QWidget* leaf = find("pane-root-mid-right");
    ASSERT_NE(leaf, nullptr);
    workspace->update([](WorkspaceState& s) {
        s.pane_selection->begin_drag_press({{"/a b/c%.txt", false}}, "mid-right", {700, 300});
    });
    int runs = 0;
    QByteArray uris;
    // Stands in for the system drag, which would block in an event loop of its own. The runner
    // receives the data to dispose of, hence the delete after the URI list is copied out.
    workspace->root_listeners()->set_drag_runner([&](QMimeData* data, const QPixmap&) {
        ++runs;
        uris = data->data("text/uri-list");
        delete data;
        return Qt::MoveAction;
    });
    const QPoint origin = leaf->mapFrom(window.get(), QPoint(0, 0));
    // The press was at x 700, so x 760 is far enough to start the drag and still inside the
    // window. At x -4 the pointer has crossed the left edge and the drag is handed over; the move
    // to x -40 must not hand it over a second time.
    move_to(leaf, origin + QPoint(760, 300), Qt::LeftButton);
    EXPECT_TRUE(workspace->state().pane_selection->dragging);
    EXPECT_EQ(runs, 0) << "inside the window";
    move_to(leaf, origin + QPoint(-4, 300), Qt::LeftButton);
    move_to(leaf, origin + QPoint(-40, 300), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    // The space and the percent sign are escaped as %20 and %25, while the slashes stay as they
    // are.
    EXPECT_EQ(uris, "file:///a%20b/c%25.txt\r\n");
    EXPECT_FALSE(workspace->state().pane_selection->drag_source_pane);
    const std::string text = read_text(app_log_path().value_or(""));
    EXPECT_NE(text.find("[drag] promoted 1 item(s) to native drag"), std::string::npos) << text;
    // The runner returned Qt::MoveAction, which is logged as effect 2.
    EXPECT_NE(text.find("[drag] external drop effect=2"), std::string::npos) << text;
    EXPECT_EQ(drop_effect_number(Qt::CopyAction), 1);
    EXPECT_EQ(drop_effect_number(Qt::IgnoreAction), 0);
}

TEST_F(RootListenersTest, DragGhostsFollowThePointerWithoutARedraw) {
    struct Case {
        const char* ghost;
        // Starts a drag whose next pointer moves only move its ghost; gives the count of redraws
        // the drag's model asked for so far.
        std::function<void()> start;
        std::function<uint64_t(const WorkspaceState&)> redraws;
    };
    // Shared and captured by value, because the callback installed in the model stays there until
    // the fixture is destroyed, after the locals of this test are gone.
    auto pane_redraws = std::make_shared<uint64_t>(0);
    const std::vector<Case> cases{
        {"drag-ghost",
         [this, pane_redraws] {
             workspace->update_local([pane_redraws](WorkspaceState& s) {
                 // The wrapper calls the callback it replaces, so that counting the redraws does
                 // not suppress them.
                 s.pane_selection->on_redraw = [pane_redraws, redraw = s.pane_selection->on_redraw] {
                     ++*pane_redraws;
                     redraw();
                 };
             });
             workspace->update([](WorkspaceState& s) {
                 s.pane_selection->begin_drag_press({{"/srv/a.txt", false}}, "mid-right", {300, 200});
             });
             // The pointer goes 40 to the right of the press at x 300, which turns the press into
             // a drag.
             move_to(workspace->view(), QPoint(340, 200), Qt::LeftButton);
         },
         [pane_redraws](const WorkspaceState&) { return *pane_redraws; }},
        {"left-dock-drag-ghost",
         [this] {
             // The dock is given global positions here, whereas the pane press above is given
             // (300, 200) as it stands.
             const QPoint at = workspace->view()->mapToGlobal(QPoint(300, 200));
             workspace->update([at](WorkspaceState& s) {
                 press_dock_row(s.left_dock, "s", {float(at.x()), float(at.y())}, {});
                 dock_pointer_moved(s.left_dock, {float(at.x()) + 40, float(at.y())});
             });
         },
         [](const WorkspaceState& s) { return s.left_dock.revision; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ghost);
        c.start();
        QWidget* ghost = find(c.ghost);
        ASSERT_NE(ghost, nullptr);
        // The ghost may need more than one turn of the event loop to appear, so events are
        // processed until it is visible or ten seconds have passed.
        const QDeadlineTimer deadline(10000);
        while (!ghost->isVisible() && !deadline.hasExpired()) QCoreApplication::processEvents();
        ASSERT_TRUE(ghost->isVisible());
        // Read once the ghost is visible, so that redraws caused by starting the drag do not
        // count.
        const uint64_t before = c.redraws(workspace->state());
        move_to(workspace->view(), QPoint(400, 250), Qt::LeftButton);
        const QPoint first = ghost->pos();
        // No event is processed in between: a refresh, always queued, cannot have moved it.
        move_to(workspace->view(), QPoint(520, 310), Qt::LeftButton);
        // The pointer went from (400, 250) to (520, 310), and the ghost must have moved by the
        // same (120, 60).
        EXPECT_EQ(ghost->pos() - first, QPoint(120, 60));
        EXPECT_EQ(c.redraws(workspace->state()), before);
    }
}

}  // namespace
}  // namespace tovimar
