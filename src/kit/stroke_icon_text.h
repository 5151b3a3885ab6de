#pragma once
// The SVG documents behind the line icons (a 24-unit view box drawn in currentColor, with the
// literal stroke attributes the icon style rewrites) and how any such text is drawn.

#include <QColor>
#include <QPixmap>
#include <string>
#include <string_view>

#include "kit/stroke_icon.h"

namespace tovimar {

// A document around the body of a drawing, with the line icons' stroke attributes. Unstyled.
std::string stroke_icon_document(std::string_view body);

// Unstyled: run it through `styled_svg_text` before drawing.
std::string stroke_icon_text(StrokeIcon icon);

// `svg` drawn at `px` × `px` with currentColor (and its alpha) taken from `color`. Not cached.
QPixmap render_icon_text(const std::string& svg, int px, const QColor& color, qreal device_ratio);

}  // namespace tovimar
