/*
 * Paints soft shadows as stacks of translucent black rounded rects, and uses them to raise the
 * current tab's face. The painter's state is saved around the shadow, so callers keep their own
 * pen and brush.
 */
#include "kit/box_shadow.h"

#include <QPainterPath>
#include <algorithm>

#include "kit/kit_colors.h"
#include "kit/applied_palette.h"

namespace tovimar {

void paint_box_shadow(QPainter& painter, const QRectF& box, qreal radius,
                      const std::vector<ShadowLayer>& layers) {
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const ShadowLayer& layer : layers) {
        // The layer's alpha spread over its rings, so the overlap near the box reaches it.
        const int rings = std::max(1, layer.blur / 2);
        QColor ink(0, 0, 0);
        // A blur of 8 with alpha 0.1 gives 4 rings of alpha 0.05 each. The cap matters for small
        // blurs: alpha 0.8 with a single ring would ask for 1.6.
        ink.setAlphaF(std::min(1.0, double(layer.alpha) * 2.0 / rings));
        painter.setBrush(ink);
        for (int ring = rings; ring > 0; --ring) {
            // With 4 rings the growth runs 2, 1, 0, -1, so the stack straddles the box's edge
            // before spread is added.
            const qreal grow = ring - rings / 2.0;
            QPainterPath path;
            const qreal reach = grow + layer.spread;
            // Corners widen with outward rings but do not tighten with inward ones; the outer
            // limit stops a negative spread from giving a negative radius.
            const qreal corner = std::max<qreal>(0, radius + std::max<qreal>(0, grow) + layer.spread);
            path.addRoundedRect(box.translated(0, layer.y).adjusted(-reach, -reach, reach, reach),
                                corner, corner);
            painter.drawPath(path);
        }
    }
    painter.restore();
}

void paint_tab_face(QPainter& painter, const QRectF& box, qreal radius, bool current,
                    bool hovered) {
    if (!current && !hovered) return;
    // The shadow goes first because its rings also cover the box's inside, which the face must
    // then hide.
    if (current) paint_box_shadow(painter, box, radius, shadow_small(current_palette()));
    QPainterPath face;
    face.addRoundedRect(box, radius, radius);
    painter.fillPath(face, palette_qcolor(current ? PaletteToken::Bg : PaletteToken::Hover));
}

}  // namespace tovimar
