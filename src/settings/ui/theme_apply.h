#pragma once
// Applying the theme: the settings' palette and chrome colours published to the kit, and the
// built-in "Kami" / "Kami Light" theme set. UI thread only.

#include <optional>
#include <string>
#include <string_view>

#include "data/app_settings.h"
#include "settings/app_palette.h"

namespace tovimar {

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

}  // namespace tovimar
