#pragma once
// Small pieces the list overlays share: a text label in a palette colour, and emptying a layout
// that is filled again on each change.

#include <QLabel>

#include "settings/app_palette.h"

class QLayout;

namespace tovimar {

// `text` at `px` in the palette colour `colour`.
QLabel* plain_text(const QString& text, int px, PaletteToken colour, QWidget* parent);

// Takes every item out of `layout` (and its inner layouts); their widgets go later.
void clear_layout(QLayout* layout);

}  // namespace tovimar
