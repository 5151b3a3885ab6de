#pragma once
// The dialog footer's background: 60 % `surface` mixed with 40 % `raised`, alpha included.

#include "settings/app_palette.h"

namespace tovimar {

Color dialog_footer_color(const AppPalette& palette);

}  // namespace tovimar
