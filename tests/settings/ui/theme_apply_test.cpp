#include "settings/ui/theme_apply.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "kit/kit_fonts.h"
#include "kit/kit_theme.h"

namespace tovimar {
namespace {

TEST(SettingsThemeApply, BuiltInSetHoldsKamiAndKamiLight) {
    ASSERT_TRUE(load_builtin_theme_set());
    const KitThemeConfig* kami = kit_theme_registry().find("Kami");
    const KitThemeConfig* light = kit_theme_registry().find("Kami Light");
    ASSERT_TRUE(kami && light);
    EXPECT_TRUE(kami->dark);
    EXPECT_FALSE(light->dark);
    EXPECT_EQ(kami->colors.size(), 47u);
    EXPECT_EQ(light->colors.size(), 47u);
    EXPECT_EQ(color_to_hex_alpha(kami->colors.at("border")), "#2d5a8a55");
    EXPECT_EQ(color_to_hex(light->colors.at("muted.foreground")), "#6B6A64");
    EXPECT_EQ(kami->highlight.size(), 6u + 14u + 23u);
}

TEST(SettingsThemeApply, KamiSetFollowsTheAppearance) {
    apply_kami_theme_set("light");
    EXPECT_FALSE(kit_theme().dark);
    EXPECT_EQ(kit_theme().light_theme_name, "Kami Light");
    apply_kami_theme_set("dark");
    EXPECT_TRUE(kit_theme().dark);
    EXPECT_EQ(color_to_hex(kit_color("title_bar.background")), "#142847");
}

TEST(SettingsThemeApply, PureDarkPublishesPaletteChromeAndSettingsColours) {
    AppSettings settings;
    settings.appearance = "dark";
    settings.theme_family = "pure";
    apply_theme(settings);
    EXPECT_EQ(settings.colors, (ThemeColors{"#141418", "#202026", "#2F2F37", "#1B1B20", "#E8E8EE",
                                            "#7896FF", "#7896FF", "#2F2F37"}));
    EXPECT_EQ(current_palette(), build_palette("pure", true));
    ASSERT_TRUE(chrome_surfaces_global());
    EXPECT_EQ(chrome_surfaces_global()->mode, "dark");
    EXPECT_EQ(color_to_hex(kit_color("background")), "#1B1B20");
    EXPECT_EQ(color_to_hex_alpha(kit_color("ring")), "#7896ff29");
    EXPECT_EQ(chrome_text_color(), color_from_rgb(0xe8e8ee));
    // The dark selection #7896ff42 has lightness above 0.55.
    EXPECT_EQ(selected_row_text_color(), chrome_text_color());
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
}

TEST(SettingsThemeApply, UiFontSizeIsClamped) {
    AppSettings settings;
    settings.ui_font_size = 30;
    apply_ui_fonts(settings);
    EXPECT_EQ(kit_theme().font_size, 22);
    settings.ui_font_size = 10;
    apply_ui_fonts(settings);
    EXPECT_EQ(kit_theme().font_size, 14);
    EXPECT_EQ(kit_theme().font_family, "Consolas");
}

}  // namespace
}  // namespace tovimar
