/*
 * Draws a tick box in palette colours and sets it beside a wrapped text in a row that reports
 * presses. Neither one flips its own state: a left press or a plain Space on the row runs its
 * callback, and the tick changes when the owner calls set_ticked, which the row passes to the box.
 * The box asks for its colours at each paint, while follow_theme_role keeps the label's colour
 * current.
 */
#include "kit/tick_row.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "kit/focus_ring.h"
#include "kit/kit_colors.h"
#include "kit/stroke_icon.h"
#include "kit/theme_follow.h"

namespace tovimar {

TickBox::TickBox(QWidget* parent, const QString& id) : PressableBox(id, QSize(16, 16), parent) {}

void TickBox::set_ticked(bool ticked) {
    if (ticked == ticked_) return;
    ticked_ = ticked;
    setProperty("selected", ticked);
    update();
}

void TickBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel in on each side, the 1 px outline runs from 0.5 to 15.5 and covers whole
    // pixels, neither blurred nor cut at the edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    if (ticked_) {
        painter.fillPath(path, palette_qcolor(PaletteToken::Accent));
        painter.setPen(QPen(palette_qcolor(PaletteToken::Accent), 1));
        painter.drawPath(path);
        // 2 px of margin, 12 px of icon and 2 px again make up the 16 px of the box.
        painter.drawPixmap(2, 2,
                           stroke_icon(StrokeIcon::check, 12, palette_qcolor(PaletteToken::AccentFg),
                                       devicePixelRatioF()));
    } else {
        painter.setPen(QPen(palette_qcolor(PaletteToken::BorderStrong), 1));
        painter.drawPath(path);
    }
}

// `toggled` must hold a callable, since a press and Space call it without a test.
TickRow::TickRow(const QString& id, const QString& text, int px, PaletteToken colour,
                 std::function<void()> toggled, QWidget* parent)
    : QWidget(parent), toggled_(std::move(toggled)) {
    setObjectName(id);
    setCursor(Qt::PointingHandCursor);
    // Tab alone brings the focus: a mouse press toggles the row without moving the focus here, so
    // it brings up no ring.
    setFocusPolicy(Qt::TabFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    box_ = new TickBox(this);
    row->addWidget(box_);
    auto* label = new QLabel(text, this);
    QFont font = label->font();
    font.setPixelSize(px);
    label->setFont(font);
    label->setWordWrap(true);
    follow_theme_role(label, colour);
    row->addWidget(label, 1);
}

void TickRow::set_ticked(bool ticked) { box_->set_ticked(ticked); }

void TickRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) toggled_();
}

void TickRow::keyPressEvent(QKeyEvent* event) {
    // The base class ignores the other keys, so they travel on to the parent, such as Escape to a
    // dialog.
    if (!is_plain_space(*event)) return QWidget::keyPressEvent(event);
    toggled_();
}

void TickRow::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter painter(this);
    paint_focus_ring(painter, QRectF(rect()), 4);
}

}  // namespace tovimar
