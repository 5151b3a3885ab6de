#include "kit/box_shadow.h"

#include <QPainterPath>
#include <algorithm>

namespace tovimar {

void paint_box_shadow(QPainter& painter, const QRectF& box, qreal radius,
                      const std::vector<ShadowLayer>& layers) {
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const ShadowLayer& layer : layers) {
        // The layer's alpha spread over its rings, so the overlap near the box reaches it.
        const int rings = std::max(1, layer.blur / 2);
        QColor ink(0, 0, 0);
        ink.setAlphaF(std::min(1.0, double(layer.alpha) * 2.0 / rings));
        painter.setBrush(ink);
        for (int ring = rings; ring > 0; --ring) {
            const qreal grow = ring - rings / 2.0;
            QPainterPath path;
            path.addRoundedRect(box.translated(0, layer.y).adjusted(-grow, -grow, grow, grow),
                                radius + std::max<qreal>(0, grow), radius + std::max<qreal>(0, grow));
            painter.drawPath(path);
        }
    }
    painter.restore();
}

}  // namespace tovimar
