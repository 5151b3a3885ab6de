/*
 * Converts pixels to points at the device's DPI, assuming 96 without a screen.
 */
#include "kit/font_px.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <algorithm>

namespace tovimar {

QFont font_at_px(QFont font, double px, const QPaintDevice* device) {
    double dpi = 96.0;
    if (device) {
        dpi = device->logicalDpiY();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = screen->logicalDotsPerInchY();
    }
    // At 96 DPI, 11.5 px gives 8.625 pt; the floor avoids dividing by zero.
    font.setPointSizeF(px * 72.0 / std::max(1.0, dpi));
    return font;
}

}  // namespace tovimar
