/*
 * Paints a small filled square with an index text fixed at construction, and can wrap it in a box
 * that adds room on its right.
 */
#include "kit/number_badge.h"

#include <QHBoxLayout>
#include <QPainter>

#include "pane/index_badge.h"

namespace tovimar {

NumberBadge::NumberBadge(QColor background, QColor text, const QString& family, size_t index,
                         QWidget* parent)
    : QWidget(parent),
      background_(background),
      text_color_(text),
      font_(family),
      text_(QString::fromStdString(index_badge_text(index))) {
    font_.setPixelSize(9);
    setFixedSize(15, 15);
}

void NumberBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setFont(font_);
    painter.setPen(text_color_);
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

QWidget* index_badge_boxed(QColor background, QColor text, const QString& family, size_t index,
                           QWidget* parent) {
    // The badge fills its whole rect, so the 6 px gap has to come from a box around it. The box
    // owns the badge; without a parent, the caller owns the box.
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->setSpacing(0);
    layout->addWidget(new NumberBadge(background, text, family, index, box));
    return box;
}

}  // namespace tovimar
