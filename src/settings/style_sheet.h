#pragma once
// The one application style sheet, built from the palette and the widget kit's colour roles
// whenever the theme or the text size changes. Widgets are addressed by objectName and by the
// dynamic property `kitRole`.

#include <functional>
#include <string>
#include <string_view>

#include "settings/app_palette.h"

namespace tovimar {

struct StyleInputs {
    AppPalette palette;
    // A kit role's colour by its theme-file key ("button.primary.background" …).
    std::function<Color(std::string_view)> role;
    std::string mono_family;
    int radius = 6;
    int radius_large = 8;
};

// Qt style-sheet text.
std::string app_style_sheet(const StyleInputs& in);

// "rgba(r, g, b, a)" with 0..255 channels.
std::string css_color(Color color);

}  // namespace tovimar
