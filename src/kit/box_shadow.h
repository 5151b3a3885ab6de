#pragma once
// A drop shadow under a small rounded box, painted directly: each layer is a few widening
// translucent rounded rects that stand in for its blur.

#include <QPainter>
#include <QRectF>
#include <vector>

#include "settings/shadows.h"

namespace tovimar {

void paint_box_shadow(QPainter& painter, const QRectF& box, qreal radius,
                      const std::vector<ShadowLayer>& layers);

// The face of a tab or segment: the current one raised on `bg` with the small shadow, another
// lit with `hover` while the pointer is over it.
void paint_tab_face(QPainter& painter, const QRectF& box, qreal radius, bool current, bool hovered);

}  // namespace tovimar
