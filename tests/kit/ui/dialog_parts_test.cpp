/*
 * Builds a card from the dialog header, body and footer and checks the sizes that matter to its
 * content. The close button is added to the header's own layout, after the title, so the title
 * must give way to it.
 */
#include "kit/dialog_parts.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovimar {
namespace {

TEST(DialogParts, LongTitleLeavesTheCloseButtonInside) {
    QWidget card;
    auto* column = new QVBoxLayout(&card);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget* header = make_dialog_header(QString(200, 'x'), &card);
    header->setObjectName("trash-dlg-h");
    auto* close = new QPushButton("x", header);
    close->setFixedSize(24, 24);
    header->layout()->addWidget(close);
    column->addWidget(header);
    column->addWidget(make_dialog_body(14, &card), 1);
    column->addWidget(make_dialog_footer(14, &card));
    card.resize(320, 400);
    card.show();
    EXPECT_EQ(header->height(), 48);
    // `right()` is the last pixel inside: in a 320 px header it may be at most 310, which leaves 9
    // px free.
    EXPECT_LE(close->geometry().right(), header->width() - 10);
    EXPECT_GE(close->x(), 0);
}

TEST(DialogParts, FooterAndHint) {
    QWidget* footer = make_dialog_footer(16);
    EXPECT_EQ(footer->height(), 56);
    EXPECT_EQ(footer->layout()->contentsMargins(), QMargins(16, 0, 16, 0));
    EXPECT_EQ(footer->layout()->spacing(), 8);
    // The footer was made without a parent, so the test deletes it.
    delete footer;
    OverlayHint hint("a long hint text", PaletteToken::Muted);
    EXPECT_EQ(hint.minimumSizeHint().width(), 0);
    EXPECT_EQ(hint.font().pixelSize(), 12);
}

}  // namespace
}  // namespace tovimar
