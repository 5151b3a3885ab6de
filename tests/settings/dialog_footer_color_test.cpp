/*
 * Checks that the footer is 60% Surface and 40% Raised in each channel: green is 0.5 × 0.6 + 0 ×
 * 0.4 = 0.3.
 */
#include "settings/dialog_footer_color.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(DialogFooterColor, MixesEveryChannelIncludingAlpha) {
    AppPalette palette;
    palette[PaletteToken::Surface] = Color{1, 0.5f, 0, 0};
    palette[PaletteToken::Raised] = Color{0, 0, 1, 1};
    const Color mixed = dialog_footer_color(palette);
    EXPECT_FLOAT_EQ(mixed.r, 0.6f);
    EXPECT_FLOAT_EQ(mixed.g, 0.3f);
    EXPECT_FLOAT_EQ(mixed.b, 0.4f);
    EXPECT_FLOAT_EQ(mixed.a, 0.4f);
}

}  // namespace
}  // namespace tovimar
