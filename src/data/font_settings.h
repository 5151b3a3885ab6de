#pragma once
// The settings' font keys: their repair and the interface font family they choose.
// The family names are the stored ones; mapping them to installed fonts is the UI's job.

#include <string>

namespace tovimar {

struct AppSettings;

// Font size clamped to 14..22, blank family names replaced, and the custom font switched off
// while the Latin font is on. Other names stay exactly as stored, white space included.
void normalize_font_settings(AppSettings& settings);

// The custom font when it is on, "Consolas" when the Latin font is off, else the CJK or the
// Latin font as "Same as CJK" decides.
std::string effective_ui_font_family(const AppSettings& settings);

}  // namespace tovimar
