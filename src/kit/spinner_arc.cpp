/*
 * Draws a three-quarter ring whose position comes from an endlessly looping animation: each new
 * value lands in angle_ and asks for a repaint, and paintEvent turns it into the arc's start.
 */
#include "kit/spinner_arc.h"

#include <QPainter>

namespace tovimar {

SpinnerArc::SpinnerArc(const QString& id, int px, QWidget* parent) : QWidget(parent) {
    setObjectName(id);
    setFixedSize(px, px);
    turn_.setStartValue(0.0);
    turn_.setEndValue(360.0);
    turn_.setDuration(1000);
    turn_.setLoopCount(-1);
    QObject::connect(&turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        angle_ = v.toReal();
        update();
    });
}

void SpinnerArc::set_colour(QColor colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void SpinnerArc::set_spinning(bool spinning) {
    if (spinning == this->spinning()) return;
    if (spinning) {
        turn_.start();
    } else {
        // angle_ keeps its last value, so a stopped arc stays visible where it stood.
        turn_.stop();
    }
}

void SpinnerArc::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An eighth of the width, but at least 1.5: 2 at 16 px, 1.5 at 8 px. Half of it comes off each
    // side below, or the stroke would be clipped.
    const qreal pen = std::max(1.5, width() / 8.0);
    painter.setPen(QPen(colour_, pen, Qt::SolidLine, Qt::RoundCap));
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    // Qt counts angles counter-clockwise in sixteenths of a degree; the arc turns clockwise.
    painter.drawArc(box, static_cast<int>((90 - angle_) * 16), 270 * 16);
}

}  // namespace tovimar
