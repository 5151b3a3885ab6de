/*
 * Checks the building blocks of the settings pages: rows, cards, tables, key chips and the
 * segmented control. The builders tag their parts with a `kitRole` property or an object name, and
 * the tests find the parts by these, so renaming either breaks them. Tables are described by a
 * `SettingsTable` that is moved into the builder.
 */
#include "kit/settings_blocks.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "kit/key_chip.h"
#include "kit/segmented_control.h"
#include "kit/settings_table.h"

namespace tovimar {
namespace {

// Searches all levels below the root, but leaves out the root itself even if it has the role.
std::vector<QWidget*> with_role(const QWidget& root, const char* role) {
    std::vector<QWidget*> found;
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (child->property("kitRole").toString() == role) found.push_back(child);
    }
    return found;
}

TEST(SettingsBlocks, ARowWithoutDescriptionShowsOnlyItsLabelAndKeeps48Px) {
    std::unique_ptr<QWidget> row(settings_row("Directories first", ""));
    EXPECT_EQ(row->minimumHeight(), 48);
    EXPECT_EQ(with_role(*row, "settings-label").size(), 1u);
    EXPECT_TRUE(with_role(*row, "settings-desc").empty());
    // 10 px is far too low on purpose: the minimum height has to win.
    row->resize(400, 10);
    row->adjustSize();
    EXPECT_GE(row->height(), 48);

    std::unique_ptr<QWidget> described(
        settings_row("Line mode", "Extra column next to the name", new QWidget));
    EXPECT_EQ(with_role(*described, "settings-desc").size(), 1u);
}

TEST(SettingsBlocks, CardRowsAreSeparatedByDividersOnly) {
    for (const size_t count : {size_t{0}, size_t{1}, size_t{3}}) {
        std::vector<QWidget*> rows;
        for (size_t i = 0; i < count; ++i) rows.push_back(settings_row("Keys", ""));
        std::unique_ptr<QWidget> card(settings_card_rows("Mouse", {}, rows));
        // One divider between neighbours: three rows have two, one row has none. Zero is handled
        // apart because `count - 1` would wrap round in an unsigned type.
        EXPECT_EQ(with_role(*card, "settings-divider").size(), count > 0 ? count - 1 : 0)
            << count << " rows";
        EXPECT_EQ(with_role(*card, "settings-card").size(), 1u);
    }
}

TEST(SettingsBlocks, TableFlexibleColumnsShareTheWidthAndLineUpWithTheHeader) {
    SettingsTable table;
    table.headers = {"Fixed", "A", "B"};
    table.header_insets = {4};
    // An empty width and a missing entry both have to give a flexible column, so the second and
    // third share what is left.
    table.widths = {100, std::nullopt};  // the third has no entry at all
    for (int r = 0; r < 2; ++r) table.rows.push_back({new QLabel("x"), new QLabel("y"), new QLabel("z")});
    std::unique_ptr<QWidget> root(settings_table(std::move(table)));
    root->resize(516, 200);
    root->show();
    QCoreApplication::processEvents();
    QWidget* row = root->findChild<QWidget*>("tbl-row-1");
    ASSERT_NE(row, nullptr);
    std::vector<QWidget*> cells;
    // The list of direct children can also hold the row's layout, which the cast filters out.
    for (QObject* child : row->children()) {
        if (auto* cell = qobject_cast<QWidget*>(child)) cells.push_back(cell);
    }
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]->width(), 100);
    EXPECT_EQ(cells[1]->width(), cells[2]->width());
    // 516 less 16 and the fixed 100 leaves 400, so each flexible column gets 200.
    EXPECT_EQ(cells[1]->width(), (516 - 16 - 100) / 2);
    // Only the bottom row carries the mark; row 0 below must not.
    EXPECT_EQ(row->property("last").toBool(), true);
    EXPECT_EQ(root->findChild<QWidget*>("tbl-row-0")->property("last").toBool(), false);
}

TEST(SettingsBlocks, TableWithoutRowsIsItsHeaderOnly) {
    SettingsTable table;
    table.headers = {"Key", "Action"};
    std::unique_ptr<QWidget> root(settings_table(std::move(table)));
    EXPECT_EQ(root->findChild<QWidget*>("tbl-row-0"), nullptr);
    EXPECT_EQ(with_role(*root, "settings-table-head").size(), 1u);
    EXPECT_EQ(with_role(*root, "settings-table-head-cell").size(), 2u);
}

TEST(SettingsBlocks, KeyChipIsAtLeastSquareAndShowsADashForNothing) {
    std::unique_ptr<KeyChip> one(render_key_chip("g"));
    EXPECT_EQ(one->size(), QSize(20, 20));
    std::unique_ptr<KeyChip> none(render_key_chip(""));
    // An empty binding still shows something, so the chip doesn't look broken or vanish.
    EXPECT_EQ(none->text(), "—");
    std::unique_ptr<KeyChip> wide(render_key_chip("Ctrl+Shift+K"));
    EXPECT_GT(wide->width(), 20);
    EXPECT_EQ(wide->height(), 20);
}

TEST(SegmentedControl, AnyItemPressCallsBackAndAnIndexPastTheEndSelectsNone) {
    SegmentedControl control("click", {"Select", "Open"});
    control.show();
    QSignalSpy pressed(&control, &SegmentedControl::selected);
    QWidget* first = control.findChild<QWidget*>("seg-click-0");
    QWidget* second = control.findChild<QWidget*>("seg-click-1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(control.objectName(), "seg-click");

    // There are two items, so index 5 is past the end: it must clear the selection without
    // touching memory beyond the items.
    control.set_current(5);
    EXPECT_FALSE(first->property("selected").toBool());
    EXPECT_FALSE(second->property("selected").toBool());
    // Pressed while nothing is selected.
    QTest::mousePress(second, Qt::LeftButton);
    control.set_current(1);
    EXPECT_TRUE(second->property("selected").toBool());
    QTest::mousePress(second, Qt::LeftButton);  // the selected one again
    QTest::mousePress(first, Qt::RightButton);  // not a left press
    // Two left presses on the second item were reported, the one on the already selected item
    // included. An ASSERT, since the next lines index into the list.
    ASSERT_EQ(pressed.size(), 2);
    EXPECT_EQ(pressed[0][0].toInt(), 1);
    EXPECT_EQ(pressed[1][0].toInt(), 1);
}

}  // namespace
}  // namespace tovimar
