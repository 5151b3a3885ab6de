/*
 * Draws the focus ring and tests for the unmodified keys that work a focused control.
 */
#include "kit/focus_ring.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "kit/kit_colors.h"

namespace tovimar {

void paint_focus_ring(QPainter& painter, const QRectF& box, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette_qcolor(PaletteToken::Raised), 1));
    // The accent pen, centred 1 px in, covers 0 to 2 px from the edge; this line, centred at 2.5,
    // covers 2 to 3.
    painter.drawRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), radius - 2, radius - 2);
    painter.setPen(QPen(palette_qcolor(PaletteToken::Accent), 2));
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

namespace {

bool unmodified(const QKeyEvent& event) {
    // The numeric keypad's Enter carries KeypadModifier, so that flag is ignored.
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

bool is_plain_space(const QKeyEvent& event) {
    return event.key() == Qt::Key_Space && unmodified(event);
}

bool is_plain_enter(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && unmodified(event);
}

}  // namespace tovimar
