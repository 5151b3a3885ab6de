#pragma once
// A colour mode, a theme or a font change reaches the widget kit: its theme set, the palette and
// the style sheet, and the settings' chrome colours. UI thread only.

#include <QWidget>
#include <string>

#include "data/app_settings.h"
#include "workspace/appearance_port.h"

namespace tovimar {

void apply_kit_theme_mode(AppSettings& settings, const std::string& mode);

// The theme and fonts of the window around `view`.
AppearancePort kit_appearance_port(QWidget* view);

}  // namespace tovimar
