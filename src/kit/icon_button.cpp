/*
 * Draws a line icon centred in a fixed square and repaints it as the pointer comes and goes. The
 * colour has two sources, a fixed one and a palette token, and painting takes the token whenever
 * one is set. Clicking is left to QAbstractButton, with a hook called ahead of it.
 */
#include "kit/icon_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "kit/kit_colors.h"

namespace tovimar {

IconButton::IconButton(const QString& id, StrokeIcon icon, int side, int icon_px, QColor colour,
                       QWidget* parent)
    : QAbstractButton(parent), icon_(icon), icon_px_(icon_px), colour_(colour) {
    setObjectName(id);
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    // Chrome: neither Tab nor a click gives it the keyboard, so Space and Enter stay with the pane.
    setFocusPolicy(Qt::NoFocus);
}

IconButton::IconButton(const QString& id, StrokeIcon icon, int side, int icon_px,
                       PaletteToken colour, QWidget* parent)
    : IconButton(id, icon, side, icon_px, QColor(), parent) {
    // The delegated constructor got an invalid colour; the token set here hides it from painting.
    token_ = colour;
}

void IconButton::set_icon_colour(QColor colour) {
    colour_ = colour;
    // Without the reset an earlier token would go on overriding the fixed colour.
    token_.reset();
    update();
}

void IconButton::set_icon_colour(PaletteToken colour) {
    token_ = colour;
    update();
}

void IconButton::set_quarter_turn(bool turned) {
    if (turned_ == turned) return;
    turned_ = turned;
    update();
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(path,
                         palette_qcolor(isDown() ? PaletteToken::Press : PaletteToken::Hover));
    }
    // The origin moves to the middle first, so the rotation turns the icon about its own centre
    // and the icon is drawn from minus half its size.
    painter.translate(width() / 2.0, height() / 2.0);
    if (turned_) painter.rotate(90);
    painter.drawPixmap(QPointF(-icon_px_ / 2.0, -icon_px_ / 2.0),
                       stroke_icon(icon_, icon_px_, token_ ? palette_qcolor(*token_) : colour_,
                                   devicePixelRatioF()));
}

void IconButton::mousePressEvent(QMouseEvent* event) {
    // Runs before the base class marks the button down, so isDown() is still false inside the
    // hook. Other mouse buttons skip it.
    if (event->button() == Qt::LeftButton && on_press) on_press();
    QAbstractButton::mousePressEvent(event);
}

void IconButton::enterEvent(QEnterEvent*) { update(); }
void IconButton::leaveEvent(QEvent*) { update(); }

}  // namespace tovimar
