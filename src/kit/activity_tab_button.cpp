/*
 * Draws one tab as a button of fixed height whose width follows its label. Painting reads the
 * text, selected_ and the hover state afresh each time, so the setters only store a change and ask
 * for a refresh. Nothing here selects the tab on a press; the caller does so through set_selected.
 */
#include "kit/activity_tab_button.h"

#include <QPainter>

#include "kit/box_shadow.h"
#include "kit/kit_colors.h"

namespace tovimar {

namespace {

constexpr int kHeight = 26;
constexpr int kPadding = 10;
constexpr int kRadius = 6;

}  // namespace

ActivityTabButton::ActivityTabButton(int index, QWidget* parent) : QAbstractButton(parent) {
    setObjectName("ac-tab-" + QString::number(index));
    setFixedHeight(kHeight);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
}

void ActivityTabButton::set_label(const QString& label) {
    if (label == text()) return;
    setText(label);
    // sizeHint depends on the text, so the layout has to ask for it again.
    updateGeometry();
}

void ActivityTabButton::set_selected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

QSize ActivityTabButton::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 2 * kPadding, kHeight};
}

void ActivityTabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_tab_face(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5), kRadius, selected_,
                   underMouse());
    painter.setPen(palette_qcolor(selected_ ? PaletteToken::Text : PaletteToken::Muted));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// paintEvent reads underMouse(), so entering and leaving must each cause a repaint.
void ActivityTabButton::enterEvent(QEnterEvent*) { update(); }
void ActivityTabButton::leaveEvent(QEvent*) { update(); }

}  // namespace tovimar
