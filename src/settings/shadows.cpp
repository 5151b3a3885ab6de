/*
 * Picks the shadow layers by the palette's `dark` flag, one strong layer for dark and two faint
 * ones for light.
 */
#include "settings/shadows.h"

namespace tovimar {

std::vector<ShadowLayer> shadow_small(const AppPalette& palette) {
    // The values are alpha, offset and blur; the omitted spread stays 0.
    if (palette.dark) return {{0.4f, 1, 2}};
    return {{0.06f, 1, 2}, {0.06f, 2, 6}};
}

std::vector<ShadowLayer> shadow_medium(const AppPalette& palette) {
    if (palette.dark) return {{0.45f, 6, 16}};
    return {{0.1f, 4, 12}, {0.08f, 1, 3}};
}

std::vector<ShadowLayer> shadow_large(const AppPalette& palette) {
    if (palette.dark) return {{0.6f, 20, 56}};
    return {{0.18f, 16, 48}, {0.1f, 4, 12}};
}

}  // namespace tovimar
