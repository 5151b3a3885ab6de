/*
 * Paints a two-state switch and flips it on a left press, not on release. Setting the state from
 * code emits nothing, so an owner can write its model's value back without a loop.
 */
#include "kit/kit_switch.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/kit_colors.h"

namespace tovimar {

KitSwitch::KitSwitch(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName("sw-" + name);
    setFixedSize(28, 16);
    setCursor(Qt::PointingHandCursor);
}

void KitSwitch::set_on(bool on) {
    if (on_ == on) return;
    on_ = on;
    setProperty("selected", on);
    update();
}

void KitSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (!isEnabled()) painter.setOpacity(0.4);
    painter.setBrush(palette_qcolor(on_ ? PaletteToken::Accent : PaletteToken::Border));
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const qreal knob = height() - 4;
    // On a 28 × 16 track the knob is 12 wide and starts at 14 when on, at 2 when off.
    const qreal x = on_ ? width() - 2 - knob : 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, 2, knob, knob));
}

void KitSwitch::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    set_on(!on_);
    // Sent after the flip, so is_on() already agrees with the argument.
    emit toggled(on_);
}

}  // namespace tovimar
