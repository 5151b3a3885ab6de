/*
 * Measures whether the text colours of built palettes can be read on the grounds they are drawn
 * on. Two tests sweep the families in both modes, one over the table of text and ground pairs and
 * one over error text. The others take single palettes and show how a derived colour is mended: it
 * is changed when it falls short, left alone when it reads well, and never replaces a user's
 * override.
 */
#include "settings/text_contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "settings/theme_families.h"

namespace tovimar {
namespace {

std::string name_of(PaletteToken token) {
    return std::string(palette_token_names[static_cast<std::size_t>(token)]);
}

TEST(SettingsTextContrast, EveryTextTokenIsLegibleOnItsGroundsInEveryFamilyAndMode) {
    for (const ThemeFamily& family : theme_families()) {
        for (const bool dark : {false, true}) {
            const AppPalette palette = build_palette(family.id, dark);
            // Each pair brings its own minimum, so there is no single limit for all text. The
            // message prints the measured ratio beside the one needed.
            for (const TextOnGround& pair : text_contrast_table) {
                EXPECT_TRUE(legible(palette, pair))
                    << family.id << (dark ? " dark: " : " light: ") << name_of(pair.text) << " on "
                    << name_of(pair.ground) << " is " << drawn_contrast(palette, pair)
                    << ":1, needs " << pair.minimum;
            }
        }
    }
}

// Error lines read at 4.5:1 on the chrome and on the danger chip over it, in every family.
TEST(SettingsTextContrast, ErrorTextReadsOnItsGrounds) {
    for (const ThemeFamily& family : theme_families()) {
        for (const bool dark : {false, true}) {
            const AppPalette palette = build_palette(family.id, dark);
            const Color chrome = palette[PaletteToken::Chrome];
            // The chip is the chrome with a 0.14 share of danger, which is made opaque first so
            // that its own alpha plays no part. The ink is asked for per ground and may differ
            // between the three.
            for (const Color ground :
                 {chrome, mix_colors(chrome, with_alpha(palette[PaletteToken::Danger], 1.0f), 0.14f),
                  palette[PaletteToken::Bg]}) {
                const Color ink = readable_error_color(palette, ground);
                EXPECT_GE(contrast_ratio(ink, ground), 4.5f) << family.id << (dark ? " dark" : " light");
            }
        }
    }
}

TEST(SettingsTextContrast, ShortMutedMovesTowardTheTextOnlyAsFarAsNeeded) {
    const ThemeVariant& nord = find_theme_family("nord")->light;
    const Color bg = *parse_hex_color(nord.bg), text = *parse_hex_color(nord.text);
    // The plain derivation, a 0.62 share of the text colour over the background. In this light
    // variant the text is the darker end, so a mended colour must be darker than this but still
    // lighter than the text.
    const Color derived = mix_colors(bg, text, 0.62f);
    const Color mended = build_palette("nord", false)[PaletteToken::Muted];
    EXPECT_NE(mended, derived);
    EXPECT_LT(relative_luminance(mended), relative_luminance(derived));
    EXPECT_GT(relative_luminance(mended), relative_luminance(text));
    // A legible derivation is left as the derivation made it.
    const ThemeVariant& forest = find_theme_family("forest")->dark;
    // Exact equality with the dark derivation, which uses a share of 0.64, shows that a colour
    // that already reads isn't touched.
    EXPECT_EQ(build_palette("forest", true)[PaletteToken::Muted],
              mix_colors(*parse_hex_color(forest.bg), *parse_hex_color(forest.text), 0.64f));
}

TEST(SettingsTextContrast, AccentForegroundDarkensWhenNeitherChoiceReadsEnough) {
    // The ratios below are taken against this literal and not against the palette, so it has to
    // match the accent of forest's light variant.
    const Color accent = color_from_rgb(0x2e8b57);
    const Color near_black = mix_colors(accent, black_color, 0.82f);
    const Color mended = build_palette("forest", false)[PaletteToken::AccentFg];
    // Establishes the case first: the usual near-black falls short of 4.5, so the palette has to
    // go darker still.
    EXPECT_LT(contrast_ratio(near_black, accent), 4.5f);
    EXPECT_LT(relative_luminance(mended), relative_luminance(near_black));
    EXPECT_GE(contrast_ratio(mended, accent), 4.5f);
}

// The amber and green of warnings and successes are words too: on a light ground they darken
// toward the text until they read, keeping their hue.
TEST(SettingsTextContrast, WarnAndOkWordsDarkenOnLightGroundsKeepingTheirHue) {
    const AppPalette light = build_palette("pure", false);
    for (const auto& [token, seed] : {std::pair{PaletteToken::Warn, color_from_rgb(0xc98a04)},
                                      std::pair{PaletteToken::Ok, color_from_rgb(0x1f9d55)}}) {
        const Color ground = light[PaletteToken::Bg];
        EXPECT_LT(contrast_ratio(seed, ground), 4.5f) << name_of(token);
        EXPECT_GE(contrast_ratio(light[token], ground), 4.5f) << name_of(token);
        EXPECT_LT(relative_luminance(light[token]), relative_luminance(seed)) << name_of(token);
        // Stands in for a hue check: the strongest channel must stay the strongest. The amber seed
        // (201, 138, 4) gives 0 for red, the green one (31, 157, 85) gives 1. Blue isn't
        // considered, as neither seed leads with it.
        const int strongest = seed.g >= seed.r && seed.g >= seed.b ? 1 : 0;
        const float mended[] = {light[token].r, light[token].g, light[token].b};
        EXPECT_EQ(std::max_element(std::begin(mended), std::end(mended)) - std::begin(mended),
                  strongest)
            << name_of(token);
    }
    // Dark grounds already read them as given.
    EXPECT_EQ(build_palette("pure", true)[PaletteToken::Warn], color_from_rgb(0xf0b43c));
}

TEST(SettingsTextContrast, OverridesOfTheUserAreKeptAsGiven) {
    // A pale grey for muted text on a light palette would be darkened if it were derived. As an
    // override it comes back unchanged.
    const PaletteOverrides pale{{"muted", "#f0f0f0"}};
    EXPECT_EQ(build_palette("pure", false, &pale)[PaletteToken::Muted], color_from_rgb(0xf0f0f0));
}

}  // namespace
}  // namespace tovimar
