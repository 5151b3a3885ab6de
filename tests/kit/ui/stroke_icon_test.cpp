#include "kit/stroke_icon.h"

#include <gtest/gtest.h>

#include <QImage>

#include "ops/icon_style.h"

namespace tovimar {
namespace {

// How much ink the icon puts down: the sum of its alpha.
long ink(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    long sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
    }
    return sum;
}

TEST(StrokeIcon, DrawsInTheCurrentIconStyle) {
    IconStyleConfig thin;
    thin.stroke = 1.25f;
    IconStyleConfig thick;
    thick.stroke = 2.25f;
    apply_icon_style(thin);
    const long thin_ink = ink(stroke_icon(StrokeIcon::scissors, 32, Qt::black));
    apply_icon_style(thick);
    const long thick_ink = ink(stroke_icon(StrokeIcon::scissors, 32, Qt::black));
    apply_icon_style(IconStyleConfig{});
    EXPECT_GT(thin_ink, 0);
    EXPECT_GT(thick_ink, thin_ink * 3 / 2);
}

}  // namespace
}  // namespace tovimar
