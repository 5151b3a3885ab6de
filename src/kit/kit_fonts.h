#pragma once
// Fonts of the interface: the bundled monospace font that draws the stored family "Geist Mono",
// the stand-in for "Consolas", and the interface font from the settings.

#include <QString>

#include "data/app_settings.h"
#include "platform/result.h"

namespace tovimar {

// Registers the bundled font and substitutes it for "Geist Mono" when its family name differs;
// "Consolas" is drawn by "DejaVu Sans Mono". Gives the registered family.
Result<QString> register_bundled_mono_font();

// The kit's font family becomes the settings' interface family and its size `ui_font_size`
// clamped to 14..22; the kit hands them on.
void apply_ui_fonts(const AppSettings& settings);

}  // namespace tovimar
