/*
 * Blends from `Raised` towards `Surface`, so 0.6 is the share of `Surface`.
 */
#include "settings/dialog_footer_color.h"

namespace tovimar {

Color dialog_footer_color(const AppPalette& palette) {
    return mix_colors(palette[PaletteToken::Raised], palette[PaletteToken::Surface], 0.6f);
}

}  // namespace tovimar
