/*
 * Checks how a family name, a mode and optional overrides turn into a full set of colour tokens.
 * Expected values are either fixed hex texts or the same mixes worked out again from the family's
 * base colours. Other tests cover lookup by token name and the path from stored settings to a
 * palette.
 */
#include "settings/app_palette.h"

#include <gtest/gtest.h>

#include "data/app_settings.h"
#include "settings/theme_families.h"

namespace tovimar {
namespace {

// The lookup result is dereferenced unchecked, so the name must be a known token.
std::string token_hex(const AppPalette& palette, std::string_view name) {
    return color_to_hex_alpha(*palette_token(palette, name));
}

TEST(SettingsAppPalette, PureLightIsItsSeedsAndExtras) {
    const AppPalette p = build_palette("pure", false);
    EXPECT_FALSE(p.dark);
    // ok and warn are their seeds darkened toward the text until they read at 4.5:1.
    const std::pair<const char*, const char*> expected[] = {
        {"bg", "#ffffffff"},      {"surface", "#f7f7f9ff"},   {"chrome", "#ececf0ff"},
        {"text", "#1c1c22ff"},    {"accent", "#2f6bffff"},    {"folder", "#f2b84bff"},
        {"toolbar", "#f7f7f9ff"}, {"danger", "#d63a3aff"},    {"ok", "#1e834bff"},
        {"warn", "#8c640fff"},    {"mark", "#e8590cff"},      {"close-hover", "#c42b1cff"},
        {"ext-doc", "#4b7becff"}, {"ext-other", "#a0a0a8ff"},
    };
    for (const auto& [name, hex] : expected) EXPECT_EQ(token_hex(p, name), hex) << name;
    const ThemeFamily* pure = find_theme_family("pure");
    // Pins the number of extras, so the loop below can't pass by running over an empty or
    // shortened list.
    ASSERT_EQ(pure->light.extras.size(), 22u);
    for (const auto& [name, hex] : pure->light.extras) {
        // Raised to 3:1 on its grounds: the contrast table's test covers it.
        if (name == std::string_view("faint")) continue;
        // The stored text is parsed and formatted again, so both sides have the same letter case
        // and an alpha pair.
        EXPECT_EQ(token_hex(p, name), color_to_hex_alpha(*parse_hex_color(hex))) << name;
    }
}

TEST(SettingsAppPalette, SeedOverrideSkipsExtrasOtherOverridesKeepThem) {
    const PaletteOverrides black_bg{{"bg", "#000000"}};
    const AppPalette derived = build_palette("pure", true, &black_bg);
    EXPECT_EQ(token_hex(derived, "bg"), "#000000ff");
    // Derived from the new bg instead of the extra #0f0f12.
    EXPECT_EQ(token_hex(derived, "page"), "#000000ff");
    // The third argument of mix_colors is the share of the second colour. Here 0x20 moves 4% of
    // the way to 0xe8: 32 + 0.04 × 200 = 40, and 0x26 to 0xee gives 46, so the result is #28282e.
    EXPECT_EQ(
        token_hex(derived, "raised"),
        color_to_hex_alpha(mix_colors(color_from_rgb(0x202026), color_from_rgb(0xe8e8ee), 0.04f)));

    // Replacing danger doesn't switch off the family's extras: danger-soft keeps its own #ff6b6b
    // and isn't tinted from the new red. The unknown token name is passed over without spoiling
    // the rest.
    const PaletteOverrides red{{"danger", "#ff0000"}, {"no-such-token", "#00ff00"}};
    const AppPalette kept = build_palette("pure", true, &red);
    EXPECT_EQ(token_hex(kept, "danger"), "#ff0000ff");
    EXPECT_EQ(token_hex(kept, "danger-soft"), "#ff6b6b21");
}

// The fallback belongs to build_palette. The lookup itself returns null for an unknown name and is
// case-sensitive, so "Pure" isn't found either.
TEST(SettingsAppPalette, UnknownFamilyIsPure) {
    EXPECT_EQ(build_palette("nope", true), build_palette("pure", true));
    EXPECT_EQ(find_theme_family("nope"), nullptr);
    EXPECT_EQ(find_theme_family("Pure"), nullptr);
}

// Status colours depend on both family and mode: pink's danger is #c8322f in light and #ff6a5c in
// dark.
TEST(SettingsAppPalette, FamilySeedsForStatusColours) {
    EXPECT_EQ(token_hex(build_palette("pink", false), "danger"), "#c8322fff");
    EXPECT_EQ(token_hex(build_palette("pink", true), "danger"), "#ff6a5cff");
    EXPECT_EQ(token_hex(build_palette("orange", false), "warn"), "#905d03ff");
    EXPECT_EQ(token_hex(build_palette("orange", true), "warn"), "#ffd166ff");
    EXPECT_EQ(token_hex(build_palette("forest", true), "danger"), "#ff6b6bff");
}

TEST(SettingsAppPalette, AccentForegroundContrastRule) {
    // Each channel becomes 240 × 0.18 = 43.2, so the dark foreground is about #2b2b2b, not pure
    // black.
    const Color near_black_of = [] {
        return mix_colors(color_from_rgb(0xf0f0f0), black_color, 0.82f);
    }();
    EXPECT_EQ(build_palette("graphite", true)[PaletteToken::AccentFg], near_black_of);
    // White on ocean's light accent #0b78d0 reads at about 4.55:1 and is kept; forest's light
    // accent gets another foreground.
    EXPECT_EQ(build_palette("ocean", false)[PaletteToken::AccentFg], white_color);
    EXPECT_NE(build_palette("forest", false)[PaletteToken::AccentFg], white_color);
}

TEST(SettingsAppPalette, DerivedLightRules) {
    const AppPalette p = build_palette("ocean", false);
    const Color bg = color_from_rgb(0xfafcff), text = color_from_rgb(0x0f2238);
    const Color accent = color_from_rgb(0x0b78d0);
    // The selection is an opaque mix, 84% background and 16% accent: red is 250 × 0.84 + 11 × 0.16
    // = 211.76, and the whole colour about #d4e7f7. Hover is instead the text colour at low alpha,
    // so whatever lies below shows through.
    EXPECT_EQ(p[PaletteToken::Sel], mix_colors(bg, accent, 0.16f));
    EXPECT_EQ(p[PaletteToken::Hover], with_alpha(text, 0.055f));
    EXPECT_EQ(p[PaletteToken::TooltipBg], text);
    EXPECT_EQ(p[PaletteToken::Scrim], with_alpha(mix_colors(text, black_color, 0.30f), 0.28f));
}

TEST(SettingsAppPalette, TokenByName) {
    AppPalette p = build_palette("pure", false);
    // Names are lower case and matched exactly. Setting an unknown name reports false.
    EXPECT_FALSE(palette_token(p, "Bg"));
    EXPECT_FALSE(set_palette_token(p, "nothing", black_color));
    EXPECT_TRUE(set_palette_token(p, "ext-other", black_color));
    EXPECT_EQ(p[PaletteToken::ExtOther], black_color);
    EXPECT_EQ(palette_token_names.front(), "bg");
    EXPECT_EQ(palette_token_names.back(), "ext-other");
}

TEST(SettingsAppPalette, FromSettingsUsesFamilyModeAndItsOverrides) {
    AppSettings settings;
    settings.theme_family = "nord";
    settings.appearance = "light";
    // Overrides are keyed "family:mode". Both modes are filled with different accents, so reading
    // the wrong entry would show.
    settings.theme_overrides["nord:light"] = {{"accent", "#123456"}};
    settings.theme_overrides["nord:dark"] = {{"accent", "#654321"}};
    const AppPalette p = palette_from_settings(settings);
    EXPECT_FALSE(p.dark);
    EXPECT_EQ(color_to_hex(p[PaletteToken::Accent]), "#123456");
    settings.appearance = "dark";
    EXPECT_EQ(color_to_hex(palette_from_settings(settings)[PaletteToken::Accent]), "#654321");
}

}  // namespace
}  // namespace tovimar
