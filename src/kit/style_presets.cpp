/*
 * Small stateless builders and one painter helper, each giving views one shared look.
 */
#include "kit/style_presets.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <algorithm>

#include "kit/qt_text.h"

namespace tovimar {

QPainterPath div_rounded_full(const QRectF& box) {
    const qreal radius = std::min(box.width(), box.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

std::vector<ShadowLayer> div_shadow_lg() { return {{0.1f, 10, 15, -3}, {0.1f, 4, 6, -4}}; }

void div_border_2px(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.save();
    // A pen is centred on its line, so insetting the rectangle by 1 keeps both pixels inside: a
    // box from 0 to 100 gets its line at 1 and 99.
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(1, 1, -1, -1));
    painter.restore();
}

QFont div_set_font(QFont font, const FileListFont& list_font, bool italic) {
    QStringList families{qs(list_font.family)};
    for (const std::string& fallback : list_font.fallbacks) families.append(qs(fallback));
    font.setFamilies(families);
    // QFont takes weights from 1 to 1000 only, so a setting of 0 becomes 1.
    font.setWeight(QFont::Weight(std::clamp(list_font.weight, 1, 1000)));
    font.setItalic(italic);
    return font;
}

}  // namespace tovimar
