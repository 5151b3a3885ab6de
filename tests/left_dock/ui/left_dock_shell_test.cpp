/*
 * Runs the whole workspace window and works the left dock as a user would, by presses, tab clicks,
 * resizes and hover events. Presses go to rows found by id, and the results are read both from the
 * workspace state and from what the widgets show. Changes reach the screen through a workspace
 * update and the event loop, so the steps settle before they look, and the folder tree is polled
 * until its listings arrive.
 */
#include "left_dock/ui/left_dock_shell.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "left_dock/dock_fixture.h"
#include "left_dock/ui/dock_row_list.h"
#include "left_dock/ui/folder_tree_view.h"
#include "pane/pane_navigation.h"
#include "view/anchor_map.h"
#include "view/ui/workspace_window.h"
#include "workspace/left_dock_steps.h"

namespace tovimar {
namespace {

using namespace testing;

class LeftDockShellTest : public WorkspaceWindowTest {
protected:
    // The trees are written in the constructor because gtest runs it before SetUp, so they are on
    // disk before any set-up the fixture does there. `written` keeps the file's text, to tell
    // later whether the start changed it.
    LeftDockShellTest() {
        std::filesystem::create_directories(folder / "inner");
        write_trees({group("g", {shortcut("s", folder.path(), true)}), shortcut("doc", folder / "gone.txt")},
                    {});
        written = read_text(app_settings_path());
    }
    // The row must be laid out and visible, as a folded or missing one has an empty rect. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void press_row(DockRowList* list, const QString& id) {
        ASSERT_NE(list, nullptr);
        const QRect rect = list->rect_of(id);
        ASSERT_FALSE(rect.isEmpty()) << id.toStdString();
        QTest::mousePress(list, Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(list, Qt::LeftButton, {}, rect.center());
        settle();
    }
    void select_tab(int i) { click(find(QStringLiteral("dock-tab-%1").arg(i))); }

    TempDir folder;
    std::string written;
};

TEST_F(LeftDockShellTest, TreesLoadAtStartAndAHandEditShowsAtThePoll) {
    EXPECT_EQ(shape(workspace->state().left_dock.places_tree), "g(s) doc");
    EXPECT_EQ(read_text(app_settings_path()), written) << "the start wrote the settings file";
    auto* pinned = find<DockRowList>("left-pinned-rows");
    ASSERT_NE(pinned, nullptr);
    EXPECT_FALSE(pinned->rect_of("ld-s-s").isEmpty());
    // Changes the file behind the running window; the poll passed to `update` is what brings the
    // new tree into the state.
    write_trees({shortcut("fresh", folder.path(), true)}, {});
    workspace->update(poll_left_dock);
    settle();
    EXPECT_EQ(shape(workspace->state().left_dock.places_tree), "fresh");
    EXPECT_FALSE(pinned->rect_of("ld-s-fresh").isEmpty());
    EXPECT_TRUE(pinned->rect_of("ld-s-s").isEmpty());
}

TEST_F(LeftDockShellTest, AClickOpensAGroupAndAFolderShortcutOpensInThePane) {
    auto* pinned = find<DockRowList>("left-pinned-rows");
    // The group starts open, so this press folds it: its shape becomes `g-(s)` and the row inside
    // loses its rect. The second press opens it again, which the press on that row needs.
    press_row(pinned, "ld-g-g");
    EXPECT_EQ(shape(workspace->state().left_dock.places_tree), "g-(s) doc");
    EXPECT_TRUE(pinned->rect_of("ld-s-s").isEmpty());
    press_row(pinned, "ld-g-g");
    press_row(pinned, "ld-s-s");
    const PanePtr pane = dock_active_pane(dock_panes(workspace->state()));
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->location.current_location, folder.path() + "/");
}

TEST_F(LeftDockShellTest, ANarrowWindowShowsTheRailAndNoDrivesAnchor) {
    EXPECT_TRUE(find("left-dock-tabs")->isVisible());
    // Plants bounds for the drives anchor, so that their absence later proves the narrow layout
    // dropped them.
    record_anchor_bounds("drives", {1, 2, 3});
    // The switch lies between 899 and 900: the rail shows at 899 and the tabs are back at 900. The
    // empty update after each resize makes the workspace refresh without changing its state.
    window->resize(899, 700);
    workspace->update([](WorkspaceState&) {});
    settle();
    EXPECT_TRUE(find("rail-0")->isVisible());
    EXPECT_FALSE(find("left-dock-tabs")->isVisible());
    EXPECT_FALSE(anchor_bounds("drives"));
    window->resize(900, 700);
    workspace->update([](WorkspaceState&) {});
    settle();
    EXPECT_TRUE(find("left-dock-tabs")->isVisible());
}

TEST_F(LeftDockShellTest, AnEmptyAppsTabShowsTheHintAndTheBlankFill) {
    select_tab(2);
    EXPECT_EQ(workspace->state().left_dock.active_tab, 2);
    EXPECT_TRUE(find<QLabel>("left-apps-hint")->isVisible());
    EXPECT_TRUE(find("left-dock-blank-fill")->isVisible());
}

TEST_F(LeftDockShellTest, TheTreeTabListsTheRootAndOpensAFolderByItsChevron) {
    const PanePtr pane = dock_active_pane(dock_panes(workspace->state()));
    ASSERT_TRUE(pane);
    select_tab(1);
    auto* tree = find<FolderTreeView>("left-nav-tree");
    ASSERT_NE(tree, nullptr);
    // Folder listings arrive later through the event loop, so this waits up to 200 times 20 ms,
    // about 4 seconds, for the root row. The wait for /tmp below does the same.
    for (int i = 0; i < 200 && tree->rect_of("nav-/").isEmpty(); ++i) {
        QTest::qWait(20);
    }
    EXPECT_EQ(workspace->state().left_dock.tree.root, "/");
    for (int i = 0; i < 200 && tree->rect_of("nav-/tmp").isEmpty(); ++i) QTest::qWait(20);
    // The `nav-x-` id gives the chevron's rect, apart from the row's own `nav-` one. The press
    // goes to the viewport, since that is the widget that receives the mouse in a scroll area, and
    // it expands the folder without a release.
    const QRect chevron = tree->rect_of("nav-x-/tmp");
    ASSERT_FALSE(chevron.isEmpty());
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, chevron.center());
    EXPECT_TRUE(workspace->state().left_dock.tree.expanded.contains("/tmp"));
}

TEST_F(LeftDockShellTest, TheCollapseButtonClosesTheDock) {
    ASSERT_TRUE(workspace->state().dock_layout.left->open);
    click(find("left-dock-collapse"));
    EXPECT_FALSE(workspace->state().dock_layout.left->open);
}

TEST_F(LeftDockShellTest, TheHeadingPlusButtonsShowWhileThePointerIsOverTheirHeading) {
    auto* add = find("places-add-group");
    ASSERT_NE(add, nullptr);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(add->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    // Kept to show at the end that fading the button in and out never moved it.
    const QRect place = add->geometry();
    EXPECT_EQ(fade->opacity(), 0.0);
    EXPECT_TRUE(add->isVisible()) << "transparent, it still takes its place and its press";
    // The events are sent straight to the heading, so the real pointer's position does not matter,
    // and `sendEvent` returns only once they are handled.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(find("sec-h-pinned"), &enter);
    EXPECT_EQ(fade->opacity(), 1.0);
    QCoreApplication::sendEvent(find("sec-h-pinned"), &leave);
    EXPECT_EQ(fade->opacity(), 0.0);
    EXPECT_EQ(add->geometry(), place);

    // The Places page rebuilds its sections when its first reading of the drives lands; a
    // heading built then is shown by the next pass of the event loop.
    ASSERT_TRUE(settle_until([&] { return find("sec-h-remote")->isVisible(); }));
    auto* remote = find("places-remote-add");
    ASSERT_NE(remote, nullptr);
    EXPECT_FALSE(remote->isVisible());
    // This button is truly hidden, unlike the faded one above, so its size policy has to keep its
    // place in the heading.
    EXPECT_TRUE(remote->sizePolicy().retainSizeWhenHidden());
    QCoreApplication::sendEvent(find("sec-h-remote"), &enter);
    EXPECT_TRUE(remote->isVisible());
    QCoreApplication::sendEvent(find("sec-h-remote"), &leave);
    EXPECT_FALSE(remote->isVisible());
}

}  // namespace
}  // namespace tovimar
