/*
 * Tests the toolbar by resizing the window, clicking its buttons and triggering entries of its
 * dropdown menus. Menu entries are QActions found by object name and triggered directly, so a menu
 * stays open until the test closes it. Results are read from the active pane, the workspace state
 * or the saved settings. Several effects arrive later than the click, so settle() or a timed wait
 * comes before those checks.
 */
#include "view/ui/toolbar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "commands/command_context.h"
#include "kit/kit_colors.h"
#include "kit/menu_icon.h"
#include "workspace/settings_window.h"
#include "workspace_window.h"

namespace tovimar {
namespace {

// Adds helpers for visibility, menus and the active pane. shown() treats a missing widget like a
// hidden one, so it fits tools that may not exist at some widths.
class ToolbarTest : public testing::WorkspaceWindowTest {
protected:
    bool shown(const char* id) const {
        QWidget* widget = find(id);
        return widget && widget->isVisible();
    }
    // Clicks the menu button and gives the menu it opened.
    QMenu* open_menu(const QString& button) {
        click(find(button));
        // An earlier menu of the same name can still be a child of the window, so the visible one
        // is picked. With none visible the result is null.
        for (QMenu* menu : window->findChildren<QMenu*>("dropdown-menu:" + button)) {
            if (menu->isVisible()) return menu;
        }
        return nullptr;
    }
    QAction* entry(QMenu* menu, const QString& id) const {
        return menu->findChild<QAction*>(id);
    }
    PanePtr pane() const { return active_pane_entity(workspace->state()); }
};

TEST_F(ToolbarTest, WideFrom1100PixelsNarrowBelow) {
    ASSERT_NE(find("chrome-toolbar-row"), nullptr);
    EXPECT_EQ(find("chrome-toolbar-row")->height(), 40);
    // Tests both sides of the limit: 1099 is still narrow and 1100 already wide. The "more" button
    // is the exact opposite of the wide tools, while the two create buttons stay at both widths.
    for (const auto& [width, wide] : {std::pair{1099, false}, {1100, true}}) {
        window->resize(width, 900);
        settle();
        EXPECT_EQ(shown("tb-organize"), wide) << width;
        EXPECT_EQ(shown("tb-more"), !wide) << width;
        for (const char* tool : {"remote", "scan", "quick-look", "shell"})
            EXPECT_EQ(shown(tool), wide) << tool << " at " << width;
        EXPECT_TRUE(shown("tb-create-split") && shown("tb-create-new-folder"));
    }
    EXPECT_EQ(find("undo")->toolTip(), "Undo  Ctrl+Z");
}

TEST_F(ToolbarTest, SortMenuChecksThePaneColumnAndFlipsIt) {
    QMenu* menu = open_menu("sort-menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(entry(menu, "sort-name")->isChecked());
    // Picking a new column sorts by size in descending order. Picking the same column again,
    // further down, keeps it and flips the order to ascending.
    entry(menu, "sort-size")->trigger();
    menu->close();
    settle();
    EXPECT_EQ(pane()->view.sort_mode, SortMode::size);
    EXPECT_FALSE(pane()->view.ascending);
    menu = open_menu("sort-menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(entry(menu, "sort-size")->isChecked());
    entry(menu, "sort-size")->trigger();
    settle();
    EXPECT_TRUE(pane()->view.ascending);
}

// Each Organize entry shows the drawing of its verb, or no icon at all; none is the blank page.
TEST_F(ToolbarTest, OrganizeEntriesDrawTheIconsOfTheirVerbs) {
    // The Organize button is shown only from 1100 px up, so the window is widened before its menu
    // is opened.
    window->resize(1400, 900);
    settle();
    QMenu* menu = open_menu("tb-organize");
    ASSERT_NE(menu, nullptr);
    const QColor ink = palette_qcolor(PaletteToken::Text);
    // Brings icons to one size and pixel format, so that comparing two images compares the
    // drawings.
    const auto drawn = [](const QIcon& icon) {
        return icon.pixmap(QSize(kMenuIconPx, kMenuIconPx)).toImage().convertToFormat(
            QImage::Format_ARGB32);
    };
    const QImage blank = menu_icon("", ink).toImage().convertToFormat(QImage::Format_ARGB32);
    for (const auto& [id, verb] : std::vector<std::pair<QString, const char*>>{
             {"organize-open", "open"},
             {"organize-copy-full-path", "copy-path"},
             {"organize-extract-zip", "extract-all"},
             {"organize-recycle-bin", "delete"},
             {"organize-empty-recycle-bin", "delete"},
             {"organize-select-all", ""},
             {"organize-keymap", ""},
         }) {
        QAction* action = entry(menu, id);
        ASSERT_NE(action, nullptr) << id.toStdString();
        // An empty verb in the table stands for an entry that must carry no icon.
        if (*verb == '\0') {
            EXPECT_TRUE(action->icon().isNull()) << id.toStdString();
            continue;
        }
        EXPECT_EQ(drawn(action->icon()),
                  menu_icon(verb, ink).toImage().convertToFormat(QImage::Format_ARGB32))
            << id.toStdString();
        // The comparison above would also pass if a verb had no drawing and both sides came out as
        // the blank page. This check rules that out.
        EXPECT_NE(drawn(action->icon()), blank) << id.toStdString();
    }
}

TEST_F(ToolbarTest, LayoutMenuAddsAPaneAfterTheClickAndStopsAtSix) {
    const auto panes = [&] { return workspace->state().center_shell->pane_entities_in_tree_order().size(); };
    EXPECT_EQ(panes(), 2u);
    // Starts with two panes and adds one each round, for counts 2 to 5, which ends at six.
    for (size_t count = 2; count < 6; ++count) {
        QMenu* menu = open_menu("layout");
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(entry(menu, "layout-add-right")->isEnabled());
        entry(menu, "layout-add-right")->trigger();
        EXPECT_EQ(panes(), count);  // not inside the click
        menu->close();
        settle();
        EXPECT_EQ(panes(), count + 1);
    }
    QMenu* menu = open_menu("layout");
    // At six panes adding is disabled in all four directions, but closing one must remain
    // possible.
    for (const char* id : {"layout-add-left", "layout-add-right", "layout-add-up", "layout-add-down"})
        EXPECT_FALSE(entry(menu, id)->isEnabled()) << id;
    EXPECT_TRUE(entry(menu, "layout-close")->isEnabled());
    EXPECT_FALSE(entry(menu, "layout-toggle-bottom")->isChecked());
    entry(menu, "layout-toggle-bottom")->trigger();
    menu->close();
    settle();
    settle();
    EXPECT_TRUE(workspace->state().dock_layout.is_open(DockPlacement::bottom));
    EXPECT_TRUE(entry(open_menu("layout"), "layout-toggle-bottom")->isChecked());
}

// The tree button is a toggle, so a second click returns to details. The grid button is not: two
// clicks still leave the grid. A pane that has not navigated has nothing to go back to and says
// so.
TEST_F(ToolbarTest, ViewButtonsAndBackOnAFreshPane) {
    click(find("view-tree"));
    EXPECT_EQ(pane()->view.view_mode, PaneViewMode::file_tree);
    click(find("view-tree"));
    EXPECT_EQ(pane()->view.view_mode, PaneViewMode::details);
    click(find("view-grid"));
    click(find("view-grid"));
    EXPECT_EQ(pane()->view.view_mode, PaneViewMode::grid);
    click(find("back"));
    EXPECT_EQ(status_message(workspace->state()), "no previous location");
}

TEST_F(ToolbarTest, ThemeButtonTurnsTheWindowLightAndSavesIt) {
    ASSERT_EQ(workspace->state().theme_mode, "dark");
    click(find("theme-btn"));
    EXPECT_EQ(workspace->state().theme_mode, "light");
    // Loads the settings again, which checks that the choice was saved and not just applied to the
    // open window.
    EXPECT_EQ(load_app_settings().appearance, "light");
    EXPECT_EQ(status_message(workspace->state()), "theme: light");
    // The toolbar paints the light surface the theme gave the settings.
    const QColor surface = find("chrome-toolbar-row")->grab().toImage().pixelColor(3, 3);
    // Lightness runs from 0 to 255, so the surface must lie in the brighter half.
    EXPECT_GT(surface.lightness(), 128);
    click(find("theme-btn"));
    EXPECT_EQ(load_app_settings().appearance, "dark");
}

TEST_F(ToolbarTest, SettingsWindowClosesAfter150MsUnlessOpenedAgain) {
    // Takes any callable, so both the lambdas and close_settings_window itself can be passed.
    const auto run = [&](auto change) {
        workspace->update(change);
        settle();
    };
    run([](WorkspaceState& s) { open_settings_window(s, 1, note_now()); });
    run(close_settings_window);
    QTest::qWait(100);
    // Closes again 100 ms into the first delay and then reopens. The 200 ms wait outlasts the 150
    // ms of both closes, so neither may shut the reopened window.
    run(close_settings_window);
    run([](WorkspaceState& s) { open_settings_window(s, 1, note_now()); });
    QTest::qWait(200);
    EXPECT_TRUE(workspace->state().settings_open);
    run(close_settings_window);
    // settings_open stays true during the delay, so right after a close the window still counts as
    // open. It must be false once 250 ms more have passed.
    EXPECT_TRUE(workspace->state().settings_open);
    QTest::qWait(250);
    EXPECT_FALSE(workspace->state().settings_open);
}

}  // namespace
}  // namespace tovimar
