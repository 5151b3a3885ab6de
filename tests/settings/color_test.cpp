/*
 * Checks the basic colour functions that palettes are built on: hex parsing and formatting,
 * mixing, lightness, contrast and the choice of a readable text colour.
 */
#include "settings/color.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(SettingsColor, ContrastTextColor) {
    EXPECT_EQ(color_to_hex(contrast_text_color(white_color)), "#121216");
    EXPECT_EQ(color_to_hex(contrast_text_color(black_color)), "#FFFFFF");
    EXPECT_EQ(color_to_hex(contrast_text_color(color_from_rgb(0x0000ff))), "#FFFFFF");
}

TEST(SettingsColor, ToHexRoundsHalvesAwayFromZeroAndDropsAlpha) {
    // 0.5 × 255 = 127.5 rounds up to 128, hex 80. This form is upper case without alpha, while the
    // alpha form below is lower case.
    EXPECT_EQ(color_to_hex(Color{1.0f, 0.5f, 0.0f, 0.3f}), "#FF8000");
    EXPECT_EQ(color_to_hex_alpha(Color{1.0f, 0.5f, 0.0f, 0.5f}), "#ff800080");
}

TEST(SettingsColor, ParseHexColor) {
    struct Case {
        const char* text;
        std::optional<std::string> hex_alpha;
    };
    // A leading # and six or eight hex digits are required. The last text is three two-byte
    // characters, so it has the right length of six bytes and must fail on its digits.
    const Case cases[] = {
        {"#2f6bff", "#2f6bffff"},
        {"  #2F6BFF  ", "#2f6bffff"},
        {"#2f6bff80", "#2f6bff80"},
        {"2f6bff", std::nullopt},
        {"#2f6bf", std::nullopt},
        {"#2f6bff8", std::nullopt},
        {"#2f6bgf", std::nullopt},
        {"", std::nullopt},
        {"#\xC3\xA9\xC3\xA9\xC3\xA9", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Color> color = parse_hex_color(c.text);
        ASSERT_EQ(color.has_value(), c.hex_alpha.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(color_to_hex_alpha(*color), *c.hex_alpha) << c.text;
        }
    }
    EXPECT_FLOAT_EQ(parse_hex_color("#00000080")->a, 128.0f / 255.0f);
}

TEST(SettingsColor, MixLightnessAndContrast) {
    EXPECT_EQ(color_to_hex(mix_colors(color_from_rgb(0xffffff), black_color, 0.5f)), "#808080");
    // Lightness is halfway between the largest and smallest channel: (1 + 0) / 2 for pure red.
    EXPECT_FLOAT_EQ(color_lightness(color_from_rgb(0xff0000)), 0.5f);
    // The highest possible ratio: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(contrast_ratio(white_color, black_color), 21.0f, 1e-4);
    EXPECT_NEAR(contrast_ratio(white_color, color_from_rgb(0x0b78d0)), 4.55f, 0.01f);
}

}  // namespace
}  // namespace tovimar
