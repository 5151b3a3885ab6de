/*
 * Works out the window's start size and reads a settings page number from text.
 */
#include "app/main_window_rules.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tovimar {

WindowExtent main_window_start_size(std::optional<WindowExtent> screen) {
    if (!screen) return {1440, 900};
    // 1920 by 1080 gives 1440 by 900, as 1632 and 918 exceed the caps; 1280 by 800 gives 1088 by
    // 680.
    return {std::min(1440.0, 0.85 * screen->width), std::min(900.0, 0.85 * screen->height)};
}

std::optional<uint8_t> settings_page_from_environment(const char* value) {
    if (!value) return std::nullopt;
    const char* end = value + std::strlen(value);
    uint8_t page = 0;
    const auto [stop, error] = std::from_chars(value, end, page);
    // "12x" stops early, "300" overflows and "" has no digits: each gives page 0.
    if (error != std::errc() || stop != end || value == end) return uint8_t{0};
    return page;
}

}  // namespace tovimar
