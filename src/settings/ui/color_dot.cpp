/*
 * Draws a round colour swatch with an optional ring and reports left presses; the setters repaint
 * just when a value really changes, so they can be called on every sync.
 */
#include "settings/ui/color_dot.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/kit_colors.h"

namespace tovimar {

constexpr int kRingRoom = 5;  // 3 px gap and the 2 px ring

ColorDot::ColorDot(const QString& id, int diameter, QWidget* parent)
    : QWidget(parent), diameter_(diameter) {
    setObjectName(id);
    // The room is added on both sides: a 20 px dot gets a 30 px square widget.
    setFixedSize(diameter + 2 * kRingRoom, diameter + 2 * kRingRoom);
    setCursor(Qt::PointingHandCursor);
}

void ColorDot::set_fill(QColor fill) {
    if (fill == fill_) return;
    fill_ = fill;
    update();
}

void ColorDot::set_marked(bool marked) {
    if (marked == marked_) return;
    marked_ = marked;
    setProperty("selected", marked);
    update();
}

void ColorDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dot(kRingRoom, kRingRoom, diameter_, diameter_);
    painter.setPen(QPen(palette_qcolor(PaletteToken::BorderStrong), 1));
    painter.setBrush(fill_);
    // Moved in by half the pen's width, so the 1 px edge stays within the diameter.
    painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
    if (marked_) {
        painter.setPen(QPen(palette_qcolor(PaletteToken::Accent), 2));
        painter.setBrush(Qt::NoBrush);
        // For a 20 px dot spanning 5 to 25, the ring's line runs from 1 to 29. Its 2 px pen covers
        // 0 to 2 on the left, leaving the 3 px gap.
        painter.drawEllipse(dot.adjusted(-4, -4, 4, 4));
    }
}

void ColorDot::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit pressed();
}

}  // namespace tovimar
