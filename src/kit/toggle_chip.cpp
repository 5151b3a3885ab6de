/*
 * Paints a pill from two flags, a label and a set of colours, and sizes it from its text. The
 * owner sets the on flag and the colours, while enter and leave events keep the hover flag. A left
 * press changes nothing here beyond emitting the signal, so the look stays until the owner calls
 * set_on. Measuring and painting take their font from one helper; with different fonts the text
 * would not fit its pill.
 */
#include "kit/toggle_chip.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/font_px.h"

namespace tovimar {
namespace {

QFont chip_font(const QWidget& chip) { return font_at_px(chip.font(), 11.5, &chip); }

}  // namespace

ToggleChip::ToggleChip(const QString& label, QWidget* parent) : QWidget(parent), label_(label) {
    setFixedHeight(22);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void ToggleChip::set_on(bool on) {
    if (on_ == on) return;
    on_ = on;
    update();
}

void ToggleChip::set_colors(const ToggleChipColors& colors) {
    colors_ = colors;
    update();
}

void ToggleChip::turn_texts(const TextTurn& turn) {
    const QString label = turn(label_);
    if (label == label_) return;
    label_ = label;
    // The width hint depends on the label, so the layout has to ask for it again; a repaint alone
    // would squeeze a longer text into the old width.
    updateGeometry();
    update();
}

QSize ToggleChip::sizeHint() const {
    const QFontMetrics metrics(chip_font(*this));
    // 10 px on each side of the centred text: a label 50 px wide asks for 70 px.
    return {metrics.horizontalAdvance(label_) + 20, 22};
}

void ToggleChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // On wins over hover, so a chip that is on looks the same under the pointer.
    const QColor fill = on_ ? colors_.on_fill : (hovered_ ? colors_.hover : colors_.off_fill);
    painter.setPen(on_ ? colors_.on_fill : colors_.off_border);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 11, 11);
    painter.setFont(chip_font(*this));
    painter.setPen(on_ ? colors_.on_text : colors_.off_text);
    painter.drawText(rect(), Qt::AlignCenter, label_);
}

void ToggleChip::mousePressEvent(QMouseEvent* event) {
    event->accept();  // the pane's own press handling never sees it
    if (event->button() == Qt::LeftButton) emit pressed();
}

void ToggleChip::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void ToggleChip::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

}  // namespace tovimar
