#pragma once
// Palette colours as Qt colours.

#include <QColor>

#include "settings/app_palette.h"

namespace tovimar {

QColor to_qcolor(Color color);

// A token of the applied palette.
QColor palette_qcolor(PaletteToken token);

}  // namespace tovimar
