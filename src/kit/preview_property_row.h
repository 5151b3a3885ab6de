#pragma once
// A row of the preview panel's details list: the label in a 72 px column, the value beside it;
// a value labelled "Size" shows its unit set apart.

#include <QColor>
#include <QString>

#include "settings/app_palette.h"

class QWidget;

namespace tovimar {

// `label` is already translated; `rem` is the window's base text size in px.
QWidget* preview_property_row(const QString& label, const QString& value, PaletteToken label_colour,
                              const QString& value_family, int rem, QWidget* parent = nullptr);

}  // namespace tovimar
