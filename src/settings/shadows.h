#pragma once
// The drop shadows of overlays and raised controls: black layers drawn in list order, one for a
// dark palette and two softer ones for a light palette.

#include <vector>

#include "settings/app_palette.h"

namespace tovimar {

struct ShadowLayer {
    float alpha;  // of black
    int y;        // vertical offset, px
    int blur;     // blur radius, px
    int spread = 0;  // px the shadow's box grows (negative: shrinks) before the blur
    bool operator==(const ShadowLayer&) const = default;
};

std::vector<ShadowLayer> shadow_small(const AppPalette& palette);
std::vector<ShadowLayer> shadow_medium(const AppPalette& palette);
std::vector<ShadowLayer> shadow_large(const AppPalette& palette);

}  // namespace tovimar
