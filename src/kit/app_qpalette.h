#pragma once
// The application's QPalette made from the applied palette, so that every plain Qt widget and
// dialog (inputs, scroll areas, combo boxes, message boxes, the colour dialog) draws in the theme
// without code of its own.

#include <QPalette>

#include "settings/app_palette.h"

namespace tovimar {

QPalette application_qpalette(const AppPalette& palette);

}  // namespace tovimar
