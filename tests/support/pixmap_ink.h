#pragma once
// How much ink a drawn icon puts down: the sum of its alpha over every pixel.

#include <QImage>
#include <QPixmap>

namespace tovimar::testing {

inline long pixmap_ink(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    long sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
    }
    return sum;
}

}  // namespace tovimar::testing
