/*
 * Holds the kit's one theme and one theme registry, answers colour lookups by role, and pushes the
 * result to QApplication. A theme change takes two steps: the config is copied into the theme,
 * then propagation builds font, style sheet and palette from it. Until the second step the
 * application's own font, sheet and palette stay as they were.
 */
#include "kit/kit_theme.h"

#include <QApplication>
#include <QFont>

#include "kit/app_qpalette.h"
#include "kit/kit_fonts.h"
#include "kit/theme_follow.h"
#include "settings/style_sheet.h"

namespace tovimar {
namespace {

// Roles the kit needs before any theme gave them (a plain dark look).
Color default_role_color(std::string_view role, bool dark) {
    if (role == "background") return color_from_rgb(dark ? 0x1b1b20 : 0xffffff);
    if (role == "foreground") return color_from_rgb(dark ? 0xe8e8ee : 0x1c1c22);
    if (role == "border") return color_from_rgb(dark ? 0x2f2f37 : 0xe2e2e8);
    if (role == "accent.background") return color_from_rgb(dark ? 0x7896ff : 0x2f6bff);
    if (role == "muted.foreground") return color_from_rgb(dark ? 0x9b9ba8 : 0x6a6a77);
    if (role == "ring") return color_from_rgb(dark ? 0x7896ff : 0x2f6bff);
    if (role == "skeleton.background") return color_from_rgb(dark ? 0x26262d : 0xf7f7f9);
    // Other roles, fills included, come out white in a dark theme and black in a light one.
    return dark ? white_color : black_color;
}

}  // namespace

KitTheme& kit_theme() {
    static KitTheme theme;
    return theme;
}

ThemeRegistry& kit_theme_registry() {
    static ThemeRegistry registry;
    return registry;
}

Color kit_color(std::string_view role) {
    const KitTheme& theme = kit_theme();
    const auto it = theme.colors.find(role);
    return it != theme.colors.end() ? it->second : default_role_color(role, theme.dark);
}

// Font, radii and theme names are left alone, so they outlast a change of theme. Both maps are
// replaced whole: a role absent from the new config falls back to its default.
void apply_kit_theme_config(const KitThemeConfig& config) {
    KitTheme& theme = kit_theme();
    theme.dark = config.dark;
    theme.colors = config.colors;
    theme.highlight = config.highlight;
}

void propagate_kit_theme(const AppPalette& palette) {
    const KitTheme& theme = kit_theme();
    // With no family set yet, the application keeps its current font.
    if (!theme.font_family.empty()) {
        QFont font(drawn_ui_family(theme.font_family));
        // The fraction is dropped: 14.8 becomes 14.
        font.setPixelSize(static_cast<int>(theme.font_size));
        // Every font or sheet change re-polishes every widget: only real changes are handed on.
        if (font != QApplication::font()) QApplication::setFont(font);
    }
    const StyleInputs inputs{palette, kit_color, kit_mono_family, theme.radius,
                             theme.radius_large};
    const QString sheet = QString::fromStdString(app_style_sheet(inputs));
    const QPalette colours = application_qpalette(palette);
    const bool palette_changed = colours != QApplication::palette();
    if (palette_changed) QApplication::setPalette(colours);
    const bool sheet_changed = sheet != qApp->styleSheet();
    if (sheet_changed) qApp->setStyleSheet(sheet);
    // Emitted once, after palette and sheet are both in place, so listeners see the new state. A
    // font change does not count by itself.
    if (palette_changed || sheet_changed) emit theme_notice().changed();
}

}  // namespace tovimar
