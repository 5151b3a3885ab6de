#pragma once
// A size text ("12.3 MB") drawn as its number and, set apart and smaller, its unit; the GB and MB
// units are tinted so large items stand out.

#include <QColor>
#include <QFont>
#include <QString>

#include "data/text_format.h"
#include "settings/app_palette.h"

class QWidget;

namespace tovimar {

// The colour of a size unit: GB in `warn`, MB in `accent`, others in `base`.
QColor size_unit_color(SizeUnitTint tint, const QColor& base);

// A row of the number in `font` and `colour` and the unit beside it; a text without a unit is
// shown whole, the empty text gives an empty element.
QWidget* size_text_element(const QString& size_text, const QFont& font, PaletteToken colour,
                           QWidget* parent = nullptr);

}  // namespace tovimar
