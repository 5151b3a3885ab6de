#pragma once
// Text sizes in fractional pixels. Qt's pixel sizes are whole numbers, so 11.5 px would round to
// 12; a point size at the device's logical DPI keeps the half pixel.

#include <QFont>
#include <utility>

class QPaintDevice;

namespace tovimar {

// `font` at `px` pixels on `device` (a widget, or the screen when null).
QFont font_at_px(QFont font, double px, const QPaintDevice* device = nullptr);

// The same in `weight`.
inline QFont font_at_px(QFont font, double px, QFont::Weight weight,
                        const QPaintDevice* device = nullptr) {
    font.setWeight(weight);
    return font_at_px(std::move(font), px, device);
}

}  // namespace tovimar
