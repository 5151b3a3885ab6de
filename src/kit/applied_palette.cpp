/*
 * Holds the theme published last in two function-local optionals and answers colour queries from
 * them. While they are empty, the chrome getters fall back to the kit's colour roles and
 * current_palette to a built-in "pure" palette. Each getter looks the value up anew, so a caller
 * sees a new theme by asking again.
 */
#include "kit/applied_palette.h"

#include <utility>

#include "kit/kit_theme.h"
#include "settings/chrome_colors.h"

namespace tovimar {
namespace {

std::optional<ChromeSurfaces>& chrome_surfaces() {
    static std::optional<ChromeSurfaces> value;
    return value;
}

std::optional<AppPalette>& palette_global() {
    static std::optional<AppPalette> value;
    return value;
}

}  // namespace

void publish_applied_theme(const AppPalette& palette, ChromeSurfaces surfaces) {
    palette_global() = palette;
    chrome_surfaces() = std::move(surfaces);
}

void forget_applied_theme_for_tests() {
    palette_global().reset();
    chrome_surfaces().reset();
}

std::optional<ChromeSurfaces> chrome_surfaces_global() { return chrome_surfaces(); }

// Points into the store itself: a later publish changes the palette behind the pointer, and a
// reset ends its life, so it must not be kept across one.
const AppPalette* applied_palette() { return palette_global() ? &*palette_global() : nullptr; }

const AppPalette& current_palette() {
    if (palette_global()) return *palette_global();
    // Both fallbacks are built once, on the first call made without a theme; the kit's mode is
    // read on each such call, so a change of mode picks the other one.
    static const AppPalette dark = build_palette("pure", true);
    static const AppPalette light = build_palette("pure", false);
    return kit_theme().dark ? dark : light;
}

Color chrome_background_color() {
    return chrome_surfaces() ? chrome_surfaces()->background : kit_color("title_bar.background");
}

Color chrome_toolbar_color() {
    return chrome_surfaces() ? chrome_surfaces()->toolbar : kit_color("tab_bar.background");
}

Color chrome_text_color() {
    const Color text = chrome_surfaces() ? chrome_surfaces()->text : kit_color("foreground");
    return readable_chrome_text(text, chrome_background_color());
}

Color selected_row_text_color() {
    return selected_row_text(current_palette()[PaletteToken::Sel], chrome_text_color());
}

Color muted_text_color() {
    return muted_row_text(current_palette()[PaletteToken::Sel], kit_color("muted.foreground"));
}

}  // namespace tovimar
