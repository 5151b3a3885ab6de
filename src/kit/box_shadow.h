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

}  // namespace tovimar
