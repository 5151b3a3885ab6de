#pragma once
// The five colours of the settings window that come from the settings' `colors`; a text that is
// no hex colour gives way to the widget kit's colour of the same place.

#include "data/named_themes.h"
#include "settings/color.h"

namespace tovimar {

struct SettingsWindowColors {
    Color panel;     // `background`, else the kit's background
    Color border;    // `border`, else the kit's border
    Color bars;      // title bar and footer: `titlebar`, else the kit's title-bar background
    Color divider;   // lines between the parts: `divider`, else the kit's border
    Color selected;  // the chosen navigation row: `selection`, else the kit's secondary background
    bool operator==(const SettingsWindowColors&) const = default;
};

SettingsWindowColors settings_window_colors(const ThemeColors& colors,
                                            const SettingsWindowColors& kit);

}  // namespace tovimar
