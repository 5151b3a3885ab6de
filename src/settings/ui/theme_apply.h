#pragma once
// Applying the theme: the application palette and the window-chrome colours as application-wide
// values, the built-in "Kami" / "Kami Light" theme set, and the colours views read from them.
// UI thread only.

#include <optional>
#include <string>
#include <string_view>

#include "data/app_settings.h"
#include "settings/app_palette.h"

namespace tovimar {

struct ChromeSurfaces {
    std::string mode;  // "dark" or "light"
    Color background;
    Color toolbar;
    Color text;
};

// Absent until the first `apply_theme`.
std::optional<ChromeSurfaces> chrome_surfaces_global();

// The applied palette; before that, "pure" of the kit theme's mode.
const AppPalette& current_palette();

// Builds the settings' palette, rewrites their eight chrome `colors`, hands the palette to the
// kit's roles and publishes it with the chrome colours.
void apply_theme(AppSettings& settings);

// Loads the built-in theme set into the kit's registry, keeping themes of the same name.
Status load_builtin_theme_set();

// Registers the built-in set when the registry has no "Kami", makes "Kami" the dark and
// "Kami Light" the light theme and applies the one of `appearance` ("dark" or else light).
void apply_kami_theme_set(std::string_view appearance);

// Test seam: the built-in set's text instead of the compiled-in one (none: the real one again).
void override_builtin_theme_set_for_tests(std::optional<std::string> text);

// The chrome colours of the window, before the first theme from the kit's roles.
Color chrome_background_color();
Color chrome_toolbar_color();
Color chrome_text_color();
Color selected_row_text_color();
Color muted_text_color();

}  // namespace tovimar
