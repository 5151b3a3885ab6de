/*
 * Checks how a button gives up width: spare padding goes first, then letters from the end, down to
 * a minimum that keeps the leading letters given to the constructor. The tests take their widths
 * from the button's own size hints, so they hold for whatever font is in use.
 */
#include "kit/elided_tool_button.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace tovimar {
namespace {

TEST(ElidedToolButton, ANarrowButtonShowsTheTextsStartAndAnEllipsis) {
    ElidedToolButton button(3);
    button.setText("Downloads");
    const int whole = button.sizeHint().width();
    button.resize(whole, 20);
    EXPECT_EQ(button.shown_text(), "Downloads");
    const int least = button.minimumSizeHint().width();
    EXPECT_LT(least, whole);
    EXPECT_GE(least, QFontMetrics(button.font()).horizontalAdvance(QString("Dow\u2026")));
    // The narrowest width and one halfway to full: both must cut the text yet keep "Dow".
    for (const int width : {least, (least + whole) / 2}) {
        button.resize(width, 20);
        const QString shown = button.shown_text();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << width << " " << shown.toStdString();
        EXPECT_TRUE(shown.startsWith("Dow")) << width << " " << shown.toStdString();
    }
}

TEST(ElidedToolButton, TheNarrowestKeepsWholeLettersAndShortTextsStayWhole) {
    ElidedToolButton accented(1);
    // "é" as e and a combining acute: the kept letter holds both.
    accented.setText(QString::fromUtf8("e\u0301te\u0301s d'Europe"));
    accented.resize(accented.minimumSizeHint().width(), 20);
    // Two UTF-16 units, the e and its accent, though only one letter is to be kept.
    EXPECT_EQ(accented.shown_text().left(2), QString::fromUtf8("e\u0301"));
    ElidedToolButton short_one(3);
    short_one.setText("ab");
    // "ab" is shorter than the three letters to keep, so there is nothing to cut.
    EXPECT_EQ(short_one.minimumSizeHint().width(), short_one.sizeHint().width());
}

TEST(ElidedToolButton, SparePaddingGoesBeforeAnyLetter) {
    ElidedToolButton button(3);
    button.setText("Ordnerbaum");
    const int snug = button.sizeHint().width();
    const int least = button.minimumSizeHint().width();
    button.set_spare_padding(6);
    // 6 px on each side make 12.
    EXPECT_EQ(button.sizeHint().width(), snug + 12);
    EXPECT_EQ(button.minimumSizeHint().width(), least);
    button.resize(snug, 20);
    EXPECT_EQ(button.shown_text(), "Ordnerbaum");
    // One pixel below the snug width the padding is used up and letters start to go.
    button.resize(snug - 1, 20);
    EXPECT_TRUE(button.shown_text().endsWith(QChar(0x2026))) << button.shown_text().toStdString();
}

}  // namespace
}  // namespace tovimar
