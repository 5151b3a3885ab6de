#pragma once
// The palette and window-chrome colours the applied theme published, and the colours views read
// from them. UI thread only.

#include <optional>
#include <string>

#include "settings/app_palette.h"

namespace tovimar {

struct ChromeSurfaces {
    std::string mode;  // "dark" or "light"
    Color background;
    Color toolbar;
    Color text;
};

// Called by the theme's application with what it built.
void publish_applied_theme(const AppPalette& palette, ChromeSurfaces surfaces);

// Test seam: back to the state before the first theme.
void forget_applied_theme_for_tests();

// Absent until the first theme is applied.
std::optional<ChromeSurfaces> chrome_surfaces_global();
const AppPalette* applied_palette();

// The applied palette; before that, "pure" of the kit theme's mode.
const AppPalette& current_palette();

// The chrome colours of the window, before the first theme from the kit's roles.
Color chrome_background_color();
Color chrome_toolbar_color();
Color chrome_text_color();
Color selected_row_text_color();
Color muted_text_color();

}  // namespace tovimar
