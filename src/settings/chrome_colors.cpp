/*
 * Chooses text colours by comparing lightness, so that text stays readable on a given background
 * or selected row.
 */
#include "settings/chrome_colors.h"

#include <cmath>

namespace tovimar {
namespace {

constexpr uint32_t near_black = 0x141413;
constexpr uint32_t near_white = 0xFAF9F5;
constexpr uint32_t light_grey = 0xD6D3CB;

// A lightness of exactly 0.55 counts as light, which keeps the colours the caller passed in.
bool is_dark_selection(Color selection) { return color_lightness(selection) < 0.55f; }

}  // namespace

Color readable_chrome_text(Color text, Color background) {
    const float background_lightness = color_lightness(background);
    // Text at 0.60 on a background at 0.50 has a gap of only 0.10 and is replaced, by near_white,
    // since 0.50 is not above the middle.
    if (std::fabs(color_lightness(text) - background_lightness) >= 0.28f) return text;
    return color_from_rgb(background_lightness > 0.5f ? near_black : near_white);
}

Color selected_row_text(Color selection, Color chrome_text) {
    return is_dark_selection(selection) ? color_from_rgb(near_white) : chrome_text;
}

Color muted_row_text(Color selection, Color kit_muted) {
    return is_dark_selection(selection) ? color_from_rgb(light_grey) : kit_muted;
}

}  // namespace tovimar
