#pragma once
// The chrome colours the title bar, toolbar and status bar paint with, taken from the settings'
// colour texts with palette fallbacks. Colours are 0xRRGGBB.

#include <cstdint>

#include "data/named_themes.h"

namespace tovimar {

struct ChromeFallbacks {
    uint32_t chrome = 0;
    uint32_t bg = 0;
    uint32_t border = 0;
};

struct WindowChrome {
    uint32_t titlebar = 0;
    uint32_t toolbar = 0;
    uint32_t background = 0;
    uint32_t border = 0;
    uint32_t divider = 0;      // the border colour when its own text does not parse
    uint32_t window_text = 0;  // the title bar's icons
};

// #F0F0F0 when the luminance of the toolbar text (38, 38, 38 when it does not parse) is under
// 128, else #222222.
uint32_t window_text_color(std::string_view toolbar);

// Parsed once per settings change, not per frame.
WindowChrome window_chrome(const ThemeColors& colors, const ChromeFallbacks& fallbacks);

}  // namespace tovimar
