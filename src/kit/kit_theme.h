#pragma once
// The widget kit's theme: its mode, the colours of its roles (by theme-file key), its font and
// corner radii, the registry of loaded themes, and how the theme reaches the windows.
// UI thread only.

#include <string>
#include <string_view>

#include "settings/app_palette.h"
#include "settings/theme_set.h"

namespace tovimar {

struct KitTheme {
    bool dark = true;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Color, std::less<>> highlight;
    std::string font_family;
    float font_size = 14;
    int radius = 6;
    int radius_large = 8;
    std::string dark_theme_name;
    std::string light_theme_name;
};

KitTheme& kit_theme();
ThemeRegistry& kit_theme_registry();

// The family the kit draws monospace text with.
inline constexpr char kit_mono_family[] = "Geist Mono";

// The colour of a role, or the kit's own default for it.
Color kit_color(std::string_view role);

// Takes over the theme's mode and colours.
void apply_kit_theme_config(const KitThemeConfig& config);

// Rebuilds the application style sheet from `palette` and the kit's roles and hands the kit's
// font to the application.
void propagate_kit_theme(const AppPalette& palette);

}  // namespace tovimar
