/*
 * Checks the number badge's text and fixed size, and that a toggle chip only reports presses while
 * its owner decides its state.
 */
#include "kit/number_badge.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "kit/toggle_chip.h"

namespace tovimar {
namespace {

TEST(KitNumberBadge, OneToNineThenBlankAtTheSameSize) {
    // The index counts from zero: 0 shows "1", 8 shows "9", and from 9 on the badge is blank but
    // keeps its size.
    const std::pair<size_t, QString> cases[] = {{0, "1"}, {8, "9"}, {9, ""}, {12, ""}};
    for (const auto& [index, text] : cases) {
        NumberBadge badge(Qt::black, Qt::white, "Sans", index);
        EXPECT_EQ(badge.text(), text) << index;
        EXPECT_EQ(badge.size(), QSize(15, 15));
    }
    std::unique_ptr<QWidget> boxed(index_badge_boxed(Qt::black, Qt::white, "Sans", 2));
    boxed->adjustSize();
    EXPECT_EQ(boxed->width(), 15 + 6);
}

TEST(KitToggleChip, PressReportsAndTheOwnerSetsTheState) {
    ToggleChip chip("Regex");
    QSignalSpy pressed(&chip, &ToggleChip::pressed);
    chip.resize(chip.sizeHint());
    EXPECT_EQ(chip.height(), 22);
    QTest::mouseClick(&chip, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    QTest::mouseClick(&chip, Qt::RightButton);
    EXPECT_EQ(pressed.count(), 1);
    // The left click was reported, yet the chip did not switch itself on.
    EXPECT_FALSE(chip.is_on());
    chip.set_on(true);
    EXPECT_TRUE(chip.is_on());
}

}  // namespace
}  // namespace tovimar
