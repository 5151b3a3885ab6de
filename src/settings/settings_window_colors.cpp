/*
 * Turns the theme's colour texts into the settings window's five colours, each falling back to the
 * kit's colour on its own.
 */
#include "settings/settings_window_colors.h"

namespace tovimar {
namespace {

Color parsed_or(const std::string& text, Color fallback) {
    const auto rgb = parse_hex_rgb(text);
    return rgb ? color_from_rgb(*rgb) : fallback;
}

}  // namespace

SettingsWindowColors settings_window_colors(const ThemeColors& colors,
                                            const SettingsWindowColors& kit) {
    // Filled by position, in the field order of `SettingsWindowColors`; all are `Color`, so a
    // swapped pair would still compile.
    return {parsed_or(colors.background, kit.panel), parsed_or(colors.border, kit.border),
            parsed_or(colors.titlebar, kit.bars), parsed_or(colors.divider, kit.divider),
            parsed_or(colors.selection, kit.selected)};
}

}  // namespace tovimar
