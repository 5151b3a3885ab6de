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

// The family the interface is drawn in for the settings' interface family: the family itself,
// except the Windows default "Consolas" when no such font is installed, whose monospace stand-in
// would set every label and paragraph in monospace; the desktop's sans serif draws it instead.
QString drawn_ui_family(const std::string& family);

// The first installed of a few common interface families, else fontconfig's "sans-serif".
QString default_ui_family();

// The kit's font family becomes the settings' interface family and its size `ui_font_size`
// clamped to 14..22; the kit hands them on.
void apply_ui_fonts(const AppSettings& settings);

}  // namespace tovimar
