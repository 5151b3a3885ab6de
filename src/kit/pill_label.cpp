/*
 * Measures and paints a pill whose width follows its text and icon. Each setter returns early on
 * an equal value; otherwise it stores the new one, then asks for a new layout and a repaint.
 * sizeHint and paintEvent add up the same text, icon and gap and both take their font from
 * text_font, so a change to one sum has to be made in the other too.
 */
#include "kit/pill_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "kit/font_px.h"

namespace tovimar {

PillLabel::PillLabel(const QString& id, PillStyle style, QWidget* parent)
    : QWidget(parent), style_(std::move(style)) {
    setObjectName(id);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PillLabel::set_text(const QString& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
}

void PillLabel::set_icon(QPixmap icon) {
    // The cache key tells whether both share the same pixmap data, not whether the pixels match:
    // an equal image loaded twice counts as a change.
    if (icon.cacheKey() == icon_.cacheKey()) return;
    icon_ = std::move(icon);
    updateGeometry();
    update();
}

void PillLabel::set_style(const PillStyle& style) {
    if (style == style_) return;
    style_ = style;
    updateGeometry();
    update();
}

QFont PillLabel::text_font() const {
    QFont font = font_at_px(this->font(), style_.text_px, this);
    font.setWeight(static_cast<QFont::Weight>(style_.weight));
    return font;
}

QSize PillLabel::sizeHint() const {
    // With 30.2 px of text, a 12 px icon, a gap of 4 and padding of 8, the inner width is 46.2,
    // rounded up to 47, and the pill is 63 px wide unless min_width is larger.
    double inner = QFontMetricsF(text_font()).horizontalAdvance(text_);
    if (!icon_.isNull()) {
        inner += icon_.deviceIndependentSize().width() + (text_.isEmpty() ? 0 : style_.icon_gap);
    }
    const int width = static_cast<int>(std::ceil(inner)) + 2 * style_.padding;
    return {std::max(width, style_.min_width), style_.height};
}

void PillLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the 1 px border on pixel centres, so it stays sharp and inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, style_.fill);
    if (style_.border.isValid()) {
        painter.setPen(QPen(style_.border, 1));
        painter.drawPath(path);
    }
    const QFont font = text_font();
    const double text_width = QFontMetricsF(font).horizontalAdvance(text_);
    double content = text_width;
    const QSizeF icon_size = icon_.deviceIndependentSize();
    if (!icon_.isNull()) content += icon_size.width() + (text_.isEmpty() ? 0 : style_.icon_gap);
    double x = (width() - content) / 2;
    if (!icon_.isNull()) {
        painter.drawPixmap(QPointF(x, (height() - icon_size.height()) / 2), icon_);
        x += icon_size.width() + (text_.isEmpty() ? 0 : style_.icon_gap);
    }
    painter.setFont(font);
    painter.setPen(style_.ink);
    painter.drawText(QRectF(x, 0, text_width + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text_);
}

}  // namespace tovimar
