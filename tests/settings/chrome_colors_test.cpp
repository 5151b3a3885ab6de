/*
 * Checks with plain greys that text too close in lightness to its background is swapped for a
 * light or dark fallback, and is otherwise returned unchanged.
 */
#include "settings/chrome_colors.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

Color grey(float lightness) { return {lightness, lightness, lightness, 1}; }

TEST(SettingsChromeColors, TextTooCloseToTheBackgroundIsReplaced) {
    EXPECT_EQ(color_to_hex(readable_chrome_text(grey(0.3f), grey(0.1f))), "#FAF9F5");
    EXPECT_EQ(readable_chrome_text(grey(0.5f), grey(0.1f)), grey(0.5f));
    EXPECT_EQ(color_to_hex(readable_chrome_text(grey(0.7f), grey(0.9f))), "#141413");
}

TEST(SettingsChromeColors, RowTextsOnDarkAndLightSelections) {
    // The selection colour comes first and the text second, the reverse of readable_chrome_text.
    EXPECT_EQ(color_to_hex(selected_row_text(grey(0.3f), grey(0.2f))), "#FAF9F5");
    EXPECT_EQ(selected_row_text(grey(0.8f), grey(0.2f)), grey(0.2f));
    EXPECT_EQ(color_to_hex(muted_row_text(grey(0.3f), grey(0.5f))), "#D6D3CB");
    EXPECT_EQ(muted_row_text(grey(0.8f), grey(0.5f)), grey(0.5f));
}

}  // namespace
}  // namespace tovimar
