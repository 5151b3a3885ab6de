/*
 * Checks the table that ties kit role keys to palette tokens, then the colours and shadows drawn
 * from built palettes. The first test compares the table with a fixture, and the later role tests
 * look roles up by key and resolve them through kit_role_color. The readability test skips roles
 * and measures tokens directly, in both modes of each theme family. The shadow test needs no built
 * palette, because it changes only the dark flag.
 */
#include "settings/kit_roles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "settings/shadows.h"
#include "settings/theme_families.h"
#include "support/kit_role_fixture.h"

namespace tovimar {
namespace {

// Writes a role in the notation of the fixture: the token's name alone, or the name behind
// "contrast:" when the role's contrast flag is set. The token's enum value is the index into
// palette_token_names, so the order of the two has to match.
std::string source_text(const KitRoleSource& role) {
    const std::string name(palette_token_names[static_cast<std::size_t>(role.token)]);
    return role.contrast ? "contrast:" + name : name;
}

TEST(SettingsKitRoles, TableIsTheNinetyEightRolesOfTheTheme) {
    std::set<std::string> keys;
    for (const KitRoleSource& role : palette_kit_roles()) keys.insert(std::string(role.key));
    // A set drops repeats, so a smaller set means that some key occurs twice. With equal sizes and
    // each fixture key found below, an extra role in the table can't hide either.
    EXPECT_EQ(keys.size(), palette_kit_roles().size()) << "a role written twice";
    ASSERT_EQ(palette_kit_roles().size(), std::size(test::palette_role_fixture));
    for (const auto& [key, source] : test::palette_role_fixture) {
        bool found = false;
        for (const KitRoleSource& role : palette_kit_roles()) {
            if (role.key != key) continue;
            found = true;
            EXPECT_EQ(source_text(role), source) << key;
        }
        EXPECT_TRUE(found) << key;
    }
}

TEST(SettingsKitRoles, PureDarkForegrounds) {
    const AppPalette dark = build_palette("pure", true);
    const auto hex = [&](std::string_view key) {
        for (const KitRoleSource& role : palette_kit_roles()) {
            if (role.key == key) return color_to_hex(kit_role_color(dark, role));
        }
        // An unknown key yields a text that no colour can equal, so a missing role fails the
        // comparison by name.
        return std::string("absent");
    };
    EXPECT_EQ(hex("button.primary.foreground"), "#0E1330");
    EXPECT_EQ(hex("danger.foreground"), "#FFFFFF");
    EXPECT_EQ(hex("button.danger.foreground"), "#FFFFFF");
    EXPECT_EQ(hex("success.foreground"), "#121216");
    EXPECT_EQ(hex("tab.active.background"), "#202026");
}

TEST(SettingsKitRoles, LightSuccessForegroundIsWhiteInEveryFamily) {
    for (const ThemeFamily& family : theme_families()) {
        const AppPalette light = build_palette(family.id, false);
        for (const KitRoleSource& role : palette_kit_roles()) {
            if (role.key != "success.foreground" && role.key != "button.success.foreground") continue;
            EXPECT_EQ(kit_role_color(light, role), white_color) << family.id << " " << role.key;
        }
    }
}

// A translucent colour as it shows over an opaque one.
Color over(Color top, Color below) {
    // Each channel is weighted by the top colour's alpha: white at 0.25 over black gives 0.25 per
    // channel. The alpha of the lower colour is ignored and the result is opaque.
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1};
}

TEST(SettingsKitRoles, BodyTextIsReadableInEveryPalette) {
    using T = PaletteToken;
    for (const ThemeFamily& family : theme_families()) {
        for (const bool dark : {false, true}) {
            const AppPalette p = build_palette(family.id, dark);
            const std::string name = std::string(family.id) + (dark ? " dark" : " light");
            // The selection colour is blended over the background first, so the ratio is measured
            // against the colour seen behind the text.
            const std::pair<const char*, Color> grounds[] = {
                {"bg", p[T::Bg]},         {"surface", p[T::Surface]},
                {"chrome", p[T::Chrome]}, {"raised", p[T::Raised]},
                {"page-card", p[T::PageCard]}, {"sel over bg", over(p[T::Sel], p[T::Bg])},
            };
            for (const auto& [ground, color] : grounds) {
                EXPECT_GE(contrast_ratio(p[T::Text], color), 4.5f) << name << ": text on " << ground;
            }
            EXPECT_GE(contrast_ratio(p[T::TooltipFg], p[T::TooltipBg]), 4.5f) << name;
            // Below 4.5 in some light families by the palette's own derivation: shown, not failed.
            std::printf("%-16s muted/bg %.2f  accent-fg/accent %.2f\n", name.c_str(),
                        contrast_ratio(p[T::Muted], p[T::Bg]),
                        contrast_ratio(p[T::AccentFg], p[T::Accent]));
        }
    }
}

TEST(SettingsKitRoles, ShadowLayersFollowTheDarkFlag) {
    AppPalette light;
    AppPalette dark;
    dark.dark = true;
    // Vector equality covers the number and order of the layers too: two for a light palette, one
    // for a dark one, at each of the three sizes.
    EXPECT_EQ(shadow_small(light), (std::vector<ShadowLayer>{{0.06f, 1, 2}, {0.06f, 2, 6}}));
    EXPECT_EQ(shadow_small(dark), (std::vector<ShadowLayer>{{0.4f, 1, 2}}));
    EXPECT_EQ(shadow_medium(light), (std::vector<ShadowLayer>{{0.1f, 4, 12}, {0.08f, 1, 3}}));
    EXPECT_EQ(shadow_medium(dark), (std::vector<ShadowLayer>{{0.45f, 6, 16}}));
    EXPECT_EQ(shadow_large(light), (std::vector<ShadowLayer>{{0.18f, 16, 48}, {0.1f, 4, 12}}));
    EXPECT_EQ(shadow_large(dark), (std::vector<ShadowLayer>{{0.6f, 20, 56}}));
}

}  // namespace
}  // namespace tovimar
