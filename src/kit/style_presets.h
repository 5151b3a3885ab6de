#pragma once
// Style presets several views share: fully round ends, the large two-layer drop shadow of
// floating windows, a 2 px frame and a font given as family, fallback chain, weight and style.
// Text cut with an ellipsis is the fifth (kit/truncate.h).

#include <QFont>
#include <QPainterPath>
#include <vector>

#include "data/font_families.h"
#include "settings/shadows.h"

class QColor;
class QPainter;
class QRectF;

namespace tovimar {

// `box` with fully round ends: every corner rounded by half its shorter side (a circle for a
// square).
QPainterPath div_rounded_full(const QRectF& box);

// Two black layers at 10 %: 10 px down with blur 15 and spread -3, and 4 px down with blur 6 and
// spread -4.
std::vector<ShadowLayer> div_shadow_lg();

// A 2 px frame in `color` just inside `box`.
void div_border_2px(QPainter& painter, const QRectF& box, const QColor& color);

// `font` (its size kept) in `list_font`'s family followed by its fallbacks, at its weight, upright
// unless `italic`.
QFont div_set_font(QFont font, const FileListFont& list_font, bool italic = false);

}  // namespace tovimar
