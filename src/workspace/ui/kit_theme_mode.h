#pragma once
// A colour mode reaches the widget kit: its theme set, the palette and the style sheet, and the
// settings' chrome colours. UI thread only.

#include <string>

#include "data/app_settings.h"

namespace tovimar {

void apply_kit_theme_mode(AppSettings& settings, const std::string& mode);

}  // namespace tovimar
