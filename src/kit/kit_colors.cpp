/*
 * Converts palette colours to Qt ones, looking up the applied palette on every call.
 */
#include "kit/kit_colors.h"

#include "kit/applied_palette.h"

namespace tovimar {

QColor to_qcolor(Color color) { return QColor::fromRgbF(color.r, color.g, color.b, color.a); }

QColor palette_qcolor(PaletteToken token) { return to_qcolor(current_palette()[token]); }

}  // namespace tovimar
