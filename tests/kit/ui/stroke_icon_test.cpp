/*
 * Draws one icon under two stroke widths and compares the ink, so stroke_icon must follow the
 * style last given to apply_icon_style.
 */
#include "kit/stroke_icon.h"

#include <gtest/gtest.h>

#include "ops/icon_style.h"
#include "support/pixmap_ink.h"

namespace tovimar {
namespace {

using testing::pixmap_ink;

TEST(StrokeIcon, DrawsInTheCurrentIconStyle) {
    IconStyleConfig thin;
    thin.stroke = 1.25f;
    IconStyleConfig thick;
    thick.stroke = 2.25f;
    apply_icon_style(thin);
    const long thin_ink = pixmap_ink(stroke_icon(StrokeIcon::scissors, 32, Qt::black));
    apply_icon_style(thick);
    const long thick_ink = pixmap_ink(stroke_icon(StrokeIcon::scissors, 32, Qt::black));
    // The style outlives this test, so the default goes back before the checks.
    apply_icon_style(IconStyleConfig{});
    EXPECT_GT(thin_ink, 0);
    EXPECT_GT(thick_ink, thin_ink * 3 / 2);
}

}  // namespace
}  // namespace tovimar
