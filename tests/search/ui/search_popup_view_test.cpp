// The search popup in a real workspace window (offscreen), reached by its keys through the
// program's own key filter, with a name search the test supplies.

#include "search/ui/search_popup_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "commands/action_dispatcher.h"
#include "commands/installed_keys.h"
#include "commands/key_map.h"
#include "commands/search_popup_commands.h"
#include "commands/ui/key_event_filter.h"
#include "data/utf8.h"
#include "pane/pane_navigation.h"
#include "search/ui/search_hit_list.h"
#include "support/temp_dir.h"
#include "view/ui/workspace_window.h"
#include "workspace/ui/workspace_handlers.h"

namespace tovimar {
namespace {

// Wires a real window to the loaded key map and replaces two callbacks in the popup's state:
// prewarm counts its calls and search records what it was asked. The tests press keys or click
// widgets, let the event loop settle, and then compare the state from popup() with what the
// widgets show. The pane starts in the temporary tree, so a revealed hit can be told by its new
// location.
class SearchPopupViewTest : public testing::WorkspaceWindowTest {
protected:
    void SetUp() override {
        WorkspaceWindowTest::SetUp();
        tree.write("docs/Report-a.txt", "aaa");
        tree.write("docs/report-b.txt", "bb");
        window->setProperty(key_context_property, "Workspace");
        install_workspace_handlers(*workspace, dispatcher);
        install_keys({load_key_map(), {}});
        filter = std::make_unique<KeyEventFilter>(dispatcher);
        // Installed on the application, so it sees key events before whichever widget has the
        // focus, be it the workspace view or the popup's input.
        qApp->installEventFilter(filter.get());
        workspace->update([this](WorkspaceState& s) {
            s.search_popup.prewarm = [this] { ++prewarms; };
            s.search_popup.search = [this](const std::string& needle,
                                           const std::optional<std::string>&) {
                // Recorded as received, before the trimming below, so a test can compare the exact
                // text.
                searched.push_back(needle);
                IndexSearchResult result{"index", {}};
                if (std::string(trim_white_space(needle)) == "report") {
                    // The order matters to the tests: row 0 is Report-a.txt, row 1 report-b.txt
                    // and row 2 the folder. Other needles get an empty result.
                    result.hits = {{tree / "docs/Report-a.txt", false, 3},
                                   {tree / "docs/report-b.txt", false, 2},
                                   {tree / "docs", true, 0}};
                }
                return result;
            };
            if (PanePtr pane = s.center_shell->pane_entity_by_id(s.pane_selection->active_pane_id)) {
                navigate_pane(*pane, tree.path());
            }
        });
        settle();
        workspace->view()->setFocus();
    }
    void TearDown() override {
        // Taken off before the base class takes down its part, so events from that teardown no
        // longer pass through the filter.
        qApp->removeEventFilter(filter.get());
        WorkspaceWindowTest::TearDown();
    }

    QLineEdit* input() const { return find<QLineEdit>("search_input"); }
    const SearchPopupState& popup() const { return workspace->state().search_popup; }
    // Lets the worker's wake bring the answer.
    void wait_for_rows(size_t count) {
        // Polls for about two seconds, 200 rounds of 10 ms. qWait() keeps the event loop running,
        // without which the answer could not be delivered.
        for (int i = 0; i < 200 && popup().rows.size() != count; ++i) {
            QTest::qWait(10);
        }
        settle();
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its next line.
        ASSERT_EQ(popup().rows.size(), count);
    }

    testing::TempDir tree;
    ActionDispatcher dispatcher;
    std::unique_ptr<KeyEventFilter> filter;
    std::vector<std::string> searched;
    int prewarms = 0;
};

TEST_F(SearchPopupViewTest, CtrlFOpensItTypingShowsHitsAndEnterReveals) {
    QTest::keyClick(workspace->view(), Qt::Key_F, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(popup().open);
    ASSERT_NE(find("search-pop-overlay"), nullptr);
    EXPECT_TRUE(find("search-pop-overlay")->isVisible());
    EXPECT_EQ(find("search-pop-panel")->width(), 1010);
    EXPECT_EQ(find("search-pop-panel")->mapTo(window.get(), QPoint(0, 0)).y(), 72);
    // Opening the popup prewarms once, before anything is typed.
    EXPECT_EQ(prewarms, 1);
    ASSERT_NE(input(), nullptr);
    EXPECT_TRUE(input()->hasFocus());

    QTest::keyClicks(input(), "report");
    wait_for_rows(3);
    auto* list = find<SearchHitList>("search-pop-list");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // Three rows of 26 pixels make 78, so the list is exactly as tall as its rows.
    EXPECT_EQ(list->height(), 3 * 26);
    EXPECT_EQ(list->rect_of("search-pop-hit-2").height(), 26);
    EXPECT_TRUE(list->rect_of("search-pop-name-0").isValid());
    // The most specific part under the point is named: the folder text of row 1, not the row as a
    // whole.
    EXPECT_EQ(list->id_at(list->rect_of("search-pop-dir-1").center()), "search-pop-dir-1");
    // Rows count from 0, so 3 is one past the last and has no rectangle.
    EXPECT_FALSE(list->rect_of("search-pop-hit-3").isValid());
    EXPECT_EQ(find<QLabel>("search-pop-count")->text(), "3 of 3 \u00b7 index");
    EXPECT_EQ(find<QLabel>("search-pop-context")->text().endsWith("\u2014 index"), true);
    EXPECT_FALSE(find("search-pop-spin")->isVisible());

    // The matches of the query are lit in #E8E8E8 in the name, the other text is not.
    const QImage image = list->grab().toImage();
    // Row 1 is report-b.txt, whose first six letters match the query. The rectangle is in widget
    // coordinates, which fit the pixels of the grabbed image directly at a device pixel ratio of
    // 1.
    const QRect name = list->rect_of("search-pop-name-1");
    int lit = 0;
    for (int y = name.top(); y <= name.bottom(); ++y) {
        for (int x = name.left(); x <= name.right(); ++x) lit += image.pixel(x, y) == qRgb(232, 232, 232);
    }
    // Smoothed glyph edges can take other shades, so the test asks for some pixels of the exact
    // colour and not for a number.
    EXPECT_GT(lit, 0);

    QTest::keyClick(input(), Qt::Key_Down);
    QTest::keyClick(input(), Qt::Key_Down);
    QTest::keyClick(input(), Qt::Key_Down);
    // From row 0 the three presses go to 1, to 2 and then stay at 2.
    EXPECT_EQ(popup().selected, 2u) << "Down stops at the last row";
    // Goes from row 2 to row 1, so Return reveals report-b.txt: the pane moves to docs and its
    // cursor lands on that file.
    QTest::keyClick(input(), Qt::Key_Up);
    QTest::keyClick(input(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(popup().open);
    EXPECT_FALSE(find("search-pop-overlay")->isVisible());
    const PanePtr pane = workspace->state().center_shell->pane_entity_by_id(
        workspace->state().pane_selection->active_pane_id);
    EXPECT_EQ(pane->location.current_location, tree / "docs/");
    ASSERT_TRUE(pane->select.cursor);
    EXPECT_EQ(pane->select.cursor->path, tree / "docs/report-b.txt");
    EXPECT_TRUE(workspace->view()->hasFocus()) << "the pane has the keyboard back";
}

TEST_F(SearchPopupViewTest, TheFKeyOpensItEmptyAndWhatFollowsIsSearched) {
    QTest::keyClick(workspace->view(), Qt::Key_F);
    settle();
    ASSERT_TRUE(popup().open);
    EXPECT_EQ(input()->text(), "");
    QTest::keyClicks(input(), "report");
    wait_for_rows(3);
    // Had the key that opened the popup also been typed into the input, the first needle would
    // begin with "f".
    EXPECT_EQ(searched.front(), "r");
    EXPECT_EQ(searched.back(), "report");
    QTest::keyClick(input(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(popup().open);
    QTest::keyClick(workspace->view(), Qt::Key_F);
    settle();
    EXPECT_EQ(input()->text(), "") << "opening again starts empty";
    // One prewarm per opening, and this is the second.
    EXPECT_EQ(prewarms, 2);
}

TEST_F(SearchPopupViewTest, ChipsScopeHintsAndTheDisabledFolderChip) {
    workspace->update([](WorkspaceState& s) {
        if (PanePtr pane = s.center_shell->pane_entity_by_id(s.pane_selection->active_pane_id)) {
            // With a remote source the folder chip is disabled, while the drive chip still works
            // and shows the remote label.
            pane->location.source = RemoteFolderSource{};
            pane->location.root_label = "sftp://me@host";
        }
        open_search_popup(s);
    });
    settle();
    QWidget* folder = find("ss-folder");
    ASSERT_NE(folder, nullptr);
    EXPECT_FALSE(folder->isEnabled());
    // static_cast does not check the type, so this line relies on the chip's effect being an
    // opacity effect.
    EXPECT_DOUBLE_EQ(static_cast<QGraphicsOpacityEffect*>(folder->graphicsEffect())->opacity(), 0.45);
    click(folder);
    // all_drives is the scope before any chip has been used, so the unchanged value shows that the
    // click was ignored.
    EXPECT_EQ(popup().scope_mode, SearchScopeMode::all_drives) << "a disabled chip takes no click";
    EXPECT_TRUE(find("ss-drive")->isEnabled());
    EXPECT_EQ(find<QLabel>("ss-drive-line-0")->text(), "sftp://me@host");
    EXPECT_NE(find("ss-all-line-0"), nullptr);
    click(find("ss-drive"));
    EXPECT_EQ(popup().scope_mode, SearchScopeMode::current_drive);
    click(find("sf-dirs"));
    EXPECT_EQ(popup().filter, 1);
    click(find("sf-mtime"));
    click(find("sf-mtime"));
    // The second click on the same chip brings the sort back to 0.
    EXPECT_EQ(popup().sort, 0);
    // A press outside the card closes the popup.
    QTest::mouseClick(find("search-pop-overlay"), Qt::LeftButton, {}, QPoint(5, 890));
    settle();
    EXPECT_FALSE(popup().open);
}

TEST_F(SearchPopupViewTest, TheHeaderMovesTheCard) {
    workspace->update([](WorkspaceState& s) { open_search_popup(s); });
    settle();
    QWidget* header = find("search-pop-header");
    ASSERT_NE(header, nullptr);
    const QPoint before = find("search-pop-panel")->pos();
    // The press sets the point from which the drag is measured, so it has to come before the move.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(4, 20));
    // A move event has no button of its own, hence NoButton, but it lists the left button as held,
    // which is how a widget tells a drag from a plain move.
    QMouseEvent move(QEvent::MouseMove, QPointF(44, 50), header->mapToGlobal(QPointF(44, 50)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(44, 50));
    settle();
    // (44, 50) minus (4, 20) is (40, 30): the card moves by as much as the pointer did, wherever
    // the header was grabbed.
    EXPECT_EQ(find("search-pop-panel")->pos() - before, QPoint(40, 30));
}

}  // namespace
}  // namespace tovimar
