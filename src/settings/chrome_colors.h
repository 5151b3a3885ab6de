#pragma once
// Text colours of the window chrome, kept readable whatever the theme gives.

#include "settings/color.h"

namespace tovimar {

// `text`, unless its lightness lies within 0.28 of the background's: then near black on a light
// background (lightness above 0.5), else near white.
Color readable_chrome_text(Color text, Color background);

// Near white on a dark selection (lightness below 0.55), else `chrome_text`.
Color selected_row_text(Color selection, Color chrome_text);

// Light grey on a dark selection (lightness below 0.55), else `kit_muted`.
Color muted_row_text(Color selection, Color kit_muted);

}  // namespace tovimar
