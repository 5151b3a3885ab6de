#pragma once
// The main window's start size, title and the settings page asked for by the environment.

#include <cstdint>
#include <optional>
#include <string>


namespace tovimar {

struct WindowExtent {
    double width = 0;
    double height = 0;
    bool operator==(const WindowExtent&) const = default;
};

inline constexpr WindowExtent main_window_minimum{720, 480};

// min(1440, 0.85 × width) by min(900, 0.85 × height) of the primary screen, in logical pixels;
// 1440 by 900 without a screen.
WindowExtent main_window_start_size(std::optional<WindowExtent> screen);

// `PIM_OPEN_SETTINGS` as a decimal 0..255; none when unset, 0 for anything else.
std::optional<uint8_t> settings_page_from_environment(const char* value);

}  // namespace tovimar
