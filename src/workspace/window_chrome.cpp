/*
 * Parses the theme's colour texts into numbers, with a fallback for each, and picks light or dark
 * window text to suit the toolbar.
 */
#include "workspace/window_chrome.h"

namespace tovimar {

uint32_t window_text_color(std::string_view toolbar) {
    const uint32_t rgb = parse_hex_rgb(toolbar).value_or(0x262626);
    // The weights add up to 1, so the result lies between 0 and 255. The fallback grey gives 38
    // and so light text.
    const double luminance =
        0.2126 * ((rgb >> 16) & 0xff) + 0.7152 * ((rgb >> 8) & 0xff) + 0.0722 * (rgb & 0xff);
    return luminance < 128 ? 0xF0F0F0 : 0x222222;
}

WindowChrome window_chrome(const ThemeColors& colors, const ChromeFallbacks& fallbacks) {
    WindowChrome out;
    out.titlebar = parse_hex_rgb(colors.titlebar).value_or(fallbacks.chrome);
    out.toolbar = parse_hex_rgb(colors.toolbar).value_or(fallbacks.chrome);
    out.background = parse_hex_rgb(colors.background).value_or(fallbacks.bg);
    out.border = parse_hex_rgb(colors.border).value_or(fallbacks.border);
    // Reads out.border, so the border must be set first.
    out.divider = parse_hex_rgb(colors.divider).value_or(out.border);
    out.window_text = window_text_color(colors.toolbar);
    return out;
}

}  // namespace tovimar
