#pragma once
// How appearance commands reach the window: the theme and the interface fonts.
// Empty where no window is themed (tests).

#include <functional>

#include "data/app_settings.h"

namespace tovimar {

struct AppearancePort {
    // Builds and applies the palette of the settings, rewriting their chrome `colors`.
    std::function<void(AppSettings&)> apply_theme;
    // The interface fonts and text size, then the panes, centre and dock lay out again.
    std::function<void(const AppSettings&)> apply_fonts;
};

}  // namespace tovimar
