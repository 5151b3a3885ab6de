/*
 * Checks how theme colour strings become numeric window colours, and what replaces a string that
 * cannot be parsed.
 */
#include "workspace/window_chrome.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(WindowChrome, WindowTextFollowsToolbarLuminance) {
    EXPECT_EQ(window_text_color("#FFFFFF"), 0x222222u);
    EXPECT_EQ(window_text_color("not a colour"), 0xF0F0F0u);
    EXPECT_EQ(window_text_color("#1e1e1e"), 0xF0F0F0u);
    // Mid grey already counts as light and gets the dark text.
    EXPECT_EQ(window_text_color("#808080"), 0x222222u);
}

TEST(WindowChrome, FallbacksPerColour) {
    ThemeColors colors;
    colors.titlebar = "#101010";
    colors.toolbar = "junk";
    colors.background = "";
    colors.border = "#303030";
    colors.divider = "x";
    const WindowChrome chrome = window_chrome(colors, {0xAAAAAA, 0xBBBBBB, 0xCCCCCC});
    EXPECT_EQ(chrome.titlebar, 0x101010u);
    EXPECT_EQ(chrome.toolbar, 0xAAAAAAu);
    EXPECT_EQ(chrome.background, 0xBBBBBBu);
    EXPECT_EQ(chrome.border, 0x303030u);
    // An unreadable divider takes the border colour before the third fallback.
    EXPECT_EQ(chrome.divider, 0x303030u);
    // The text colour comes from the unreadable toolbar string, not from its 0xAAAAAA replacement.
    EXPECT_EQ(chrome.window_text, 0xF0F0F0u);
    colors.border = "zz";
    // With the border unreadable too, the divider ends at the third fallback.
    EXPECT_EQ(window_chrome(colors, {0, 0, 0xCCCCCC}).divider, 0xCCCCCCu);
}

}  // namespace
}  // namespace tovimar
