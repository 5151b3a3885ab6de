/*
 * A label that behaves as a sidebar row. A left press only runs the stored action; the row does
 * not select itself, so the owner must call set_selected on the rows affected. The selected and
 * hovered flags decide the fill in paintEvent, while the text colour is kept in the widget's
 * palette, where QLabel finds it.
 */
#include "kit/category_row.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/font_px.h"
#include "kit/kit_colors.h"
#include "kit/theme_follow.h"

namespace tovimar {

CategoryRow::CategoryRow(const QString& id, const QString& text, std::function<void()> press,
                         QWidget* parent)
    : QLabel(text, parent), press_(std::move(press)) {
    setObjectName(id);
    setFixedHeight(30);
    setContentsMargins(8, 0, 8, 0);
    setCursor(Qt::ArrowCursor);
    // The flag is already false; the call is here to set the font and the first ink.
    set_selected(false);
    // The palette stores a resolved colour rather than a token, so the ink has to be taken again
    // for another theme.
    follow_theme(this, [this] { take_ink(); });
}

void CategoryRow::take_ink() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText,
                     palette_qcolor(selected_ ? PaletteToken::Text : PaletteToken::Muted));
    setPalette(colours);
}

void CategoryRow::set_selected(bool selected) {
    selected_ = selected;
    QFont font = font_at_px(this->font(), 12.5);
    font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    setFont(font);
    take_ink();
    update();
}

void CategoryRow::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void CategoryRow::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void CategoryRow::mousePressEvent(QMouseEvent* event) {
    // Accepted for every button, so that no press on the row travels on to its parent.
    event->accept();
    if (event->button() == Qt::LeftButton && press_) press_();
}

void CategoryRow::paintEvent(QPaintEvent* event) {
    // The fill must come before the label's own painting or it would cover the text. The painter
    // lives in this block so that it has ended before QLabel opens one on the same widget.
    if (selected_ || hovered_) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette_qcolor(PaletteToken::Hover));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    QLabel::paintEvent(event);
}

CategoryRow* keymap_category_row(int index, const QString& text, std::function<void()> press,
                                 QWidget* parent) {
    return new CategoryRow(QString("keymap-cat-%1").arg(index), text, std::move(press), parent);
}

}  // namespace tovimar
