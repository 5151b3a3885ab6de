/*
 * Tests the title bar through the widgets a user touches: tabs, the add and close buttons, the
 * rename field, the context menu and the logo. Input arrives as clicks, keys, hand-built drag
 * events or an emitted menu signal, and the outcome is read mainly from the tabs in center_shell.
 * Tab positions there count from 0, while the widget names used here count from 1, so
 * "ws-tab-hover-1" belongs to tabs[0]. Calls to settle() stand between a change and the reading of
 * geometry or of widgets that depend on it.
 */
#include "view/ui/title_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "kit/kit_button.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "view/model/ws_tab_drag.h"
#include "view/ui/tab_strip.h"
#include "workspace/ui/story_workspace.h"
#include "workspace_window.h"

namespace tovimar {
namespace {

// Adds access to the tabs. labels() returns copies in strip order, so one comparison covers
// number, names and order.
class TitleBarTest : public testing::WorkspaceWindowTest {
protected:
    const CenterShell& shell() const { return *workspace->state().center_shell; }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const WorkspaceTab& tab : shell().tabs) out.push_back(tab.label);
        return out;
    }
};

TEST_F(TitleBarTest, IsFortyPixelsHighWithTheButtonsOnTheRight) {
    QWidget* bar = find("chrome-titlebar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 40);
    for (const char* id : {"ws-workspace-tabs-row", "ws-workspace-tabs", "ws-add-tab",
                           "title-drag-spacer", "pim-logo", "theme-btn", "settings"}) {
        ASSERT_NE(find(id), nullptr) << id;
        EXPECT_TRUE(find(id)->isVisible()) << id;
    }
    EXPECT_FALSE(find("update-progress")->isVisible());
    EXPECT_EQ(find("pim-logo")->size(), QSize(28, 28));
    EXPECT_EQ(find("ws-add-tab")->toolTip(), "Add tab");
    EXPECT_EQ(find("pim-logo")->toolTip(), "Tovimar — open homepage");
}

// A tab grows to its title, up to its widest: a short title is never cut, a long one ends in "…".
TEST_F(TitleBarTest, ATabHoldsItsWholeTitleUpToItsWidestWidth) {
    QWidget* tab = find("ws-tab-hover-1");
    ASSERT_NE(tab, nullptr);
    QFont font = tab->font();
    // Measures with the tab's own font set to 13 px, on a copy, so the tab itself is left alone.
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    for (const char* title : {"a", "Videos", "Bilder", "\u5199\u771f\u30d5\u30a9\u30eb\u30c0",
                              "Downloads", "Projektunterlagen"}) {
        // Writes the label straight into the state, and settle() must follow before the width is
        // read. The same tab pointer serves for every title, so the widget has to survive a change
        // of label.
        workspace->update([&](WorkspaceState& s) { s.center_shell->tabs[0].label = title; });
        settle();
        EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf8(title)),
                  tab_label_box(tab->rect(), false).width())
            << title << " in a tab " << tab->width() << " px wide";
    }
    const std::string long_title(40, 'w');
    workspace->update([&](WorkspaceState& s) { s.center_shell->tabs[0].label = long_title; });
    settle();
    EXPECT_EQ(tab->width(), int(kTabMaxWidth));
    // Shows that the title really is too wide for the label box, so the tab stopped growing at its
    // limit and not because the text fitted.
    EXPECT_GT(metrics.horizontalAdvance(QString::fromStdString(long_title)),
              tab_label_box(tab->rect(), false).width());
}

TEST_F(TitleBarTest, AddButtonAddsTab2AndActivatesIt) {
    click(find("ws-add-tab"));
    EXPECT_EQ(labels(), (std::vector<std::string>{"tab1", "tab2"}));
    // The index counts from 0, so 1 is the newly added second tab.
    EXPECT_EQ(shell().active, 1u);
    EXPECT_NE(find("ws-tab-hover-2"), nullptr);
    EXPECT_NE(find("ws-tab-close-2"), nullptr);
}

TEST_F(TitleBarTest, DoubleClickRenamesInPlaceAndAClickOnAnotherTabCommitsAndSwitches) {
    click(find("ws-add-tab"));
    QWidget* first = find("ws-tab-hover-1");
    QTest::mouseDClick(first, Qt::LeftButton, {}, QPoint(40, first->height() / 2));
    settle();
    // The rename target is held as the tab's id, not its position in the strip.
    EXPECT_EQ(workspace->state().tab_rename_target, shell().tabs[0].id);
    auto* input = find<QLineEdit>("tab_rename_input");
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(input->parentWidget(), first);
    // The whole old name starts out selected, so typing replaces it: the result is "docs" and not
    // "tab1docs".
    EXPECT_EQ(input->selectedText(), "tab1");
    input->setFocus();
    QTest::keyClicks(input, "docs");
    settle();
    // Typed text is tracked in the state as it comes in. The click on the other tab then has to
    // store it as the label and clear the target.
    EXPECT_EQ(workspace->state().tab_rename_text, "docs");
    click(find("ws-tab-hover-2"), QPoint(40, 10));
    EXPECT_FALSE(workspace->state().tab_rename_target);
    EXPECT_EQ(labels(), (std::vector<std::string>{"docs", "tab2"}));
    EXPECT_EQ(shell().active, 1u);
}

TEST_F(TitleBarTest, DroppingADraggedTabMovesIt) {
    click(find("ws-add-tab"));
    click(find("ws-add-tab"));
    auto* strip = find<TabStrip>("ws-workspace-tabs");
    QWidget* last = find("ws-tab-hover-3");
    // The drag and drop events only borrow the mime data and do not own it, so it must outlive
    // both and is deleted at the end.
    auto* mime = new QMimeData;
    // The payload "0" is the position of the dragged tab, tab1. The size is passed along so that
    // the text need not end in a null character.
    mime->setData(QString::fromLatin1(kWsTabDragMime.data(), kWsTabDragMime.size()), "0");
    // A quarter of the width right of the centre lies in the tab's right half, so the drop goes
    // after the last tab: target 3 with three tabs. Taking tab1 out and putting it there gives
    // tab2, tab3, tab1.
    const QPoint at = last->geometry().center() + QPoint(last->width() / 4, 0);
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(strip, &enter);
    settle();
    EXPECT_EQ(workspace->state().tab_drop_target, 3u);
    QDropEvent drop(at, Qt::MoveAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(strip, &drop);
    settle();
    EXPECT_EQ(labels(), (std::vector<std::string>{"tab2", "tab3", "tab1"}));
    EXPECT_FALSE(workspace->state().tab_drop_target);
    delete mime;
}

TEST_F(TitleBarTest, TheTintSubmenuColoursTheTab) {
    QWidget* row = find("ws-workspace-tabs-row");
    // Emits the signal directly in place of a right click. The point lies over the first tab,
    // which is the one that gets the tint.
    emit row->customContextMenuRequested(QPoint(30, 10));
    settle();
    auto* menu = window->findChild<QMenu*>("context-menu-ws-workspace-tabs-row");
    ASSERT_NE(menu, nullptr);
    QWidget* swatch = menu->findChild<QWidget*>("tint196");  // hue 3, shade 4: #4fa0ab
    ASSERT_NE(swatch, nullptr);
    click(swatch);
    EXPECT_EQ(shell().tints.at(1), "#4fa0ab");
    QWidget* tab = find("ws-tab-hover-1");
    const QImage shot = tab->grab().toImage();
    // Reads the painted colour as well as the stored one. The coordinates are image pixels, which
    // equal widget pixels at a device pixel ratio of 1.
    EXPECT_EQ(shot.pixelColor(9, tab->height() / 2 - 5).name(), "#4fa0ab");
}

TEST_F(TitleBarTest, APinnedTabsMenuOffersUnpinWithRenameAndCloseDisabled) {
    workspace->update([](WorkspaceState& s) { s.center_shell->toggle_tab_pin(0); });
    settle();
    emit find("ws-workspace-tabs-row")->customContextMenuRequested(QPoint(30, 10));
    settle();
    auto* menu = window->findChild<QMenu*>("context-menu-ws-workspace-tabs-row");
    ASSERT_NE(menu, nullptr);
    // Collects the entries by their visible text, so the lookups below need the English wording.
    std::map<QString, bool> enabled;
    for (QAction* action : menu->actions()) enabled[action->text()] = action->isEnabled();
    EXPECT_TRUE(enabled.contains("Unpin"));
    EXPECT_FALSE(enabled["Rename tab"]);
    EXPECT_FALSE(enabled["Close tab"]);
    EXPECT_TRUE(enabled["Duplicate tab"]);
    EXPECT_FALSE(find("ws-tab-close-1")->isVisible());
}

TEST_F(TitleBarTest, ClosingATabWhileATaskRunsAsksFirst) {
    click(find("ws-add-tab"));
    // The task is never finished here, so each of the two close clicks must bring up the question.
    // "No" keeps both tabs, and "yes" removes the first.
    workspace->update([](WorkspaceState& s) { s.activity.begin_task("Copy", "copy", 1); });
    click(find("ws-tab-close-1"));
    QWidget* overlay = find("confirm-overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    click(find("confirm-no"));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(shell().tabs.size(), 2u);
    click(find("ws-tab-close-1"));
    click(find("confirm-yes"));
    EXPECT_EQ(labels(), (std::vector<std::string>{"tab2"}));
}

// At rest the logo opens the homepage; a desktop that cannot open it is said, not swallowed.
TEST_F(TitleBarTest, TheLogoSaysWhyTheHomepageDidNotOpen) {
    testing::TempDir bin;
    testing::ScopedEnv env;
    // PATH names just an empty directory, so xdg-open cannot be found even on a desktop that has
    // it, and no browser opens during the test.
    env.set("PATH", bin.path());
    click(find("pim-logo"));
    // The failure may be reported after the click returns, so the test waits for its opening words
    // and then compares the full text.
    settle_until([&] {
        return workspace->state().notes.status_message().starts_with("open failed");
    });
    EXPECT_EQ(workspace->state().notes.status_message(), "open failed: xdg-open not found");
}

}  // namespace
}  // namespace tovimar
