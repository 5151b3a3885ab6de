#pragma once
// Icons drawn into a widget once (a button's icon, a label's pixmap) are drawn again when the
// icon style changes; widgets that paint their icons only need the repaint every widget gets
// then. UI thread only.

#include <QColor>
#include <functional>

#include "kit/stroke_icon.h"
#include "settings/app_palette.h"

class QAbstractButton;
class QLabel;
class QObject;

namespace tovimar {

// Runs `draw` now, and again after each icon style change while `owner` lives.
void follow_icon_style(QObject* owner, std::function<void()> draw);

// When the icon style differs from the one the widgets were last drawn in: runs every follower
// and repaints every widget.
void redraw_for_icon_style();

// The button's icon (a kit button's own icon), following the icon style.
void show_stroke_icon(QAbstractButton* button, StrokeIcon icon, int px, QColor color);
// The same in a palette colour, drawn again after theme changes too.
void show_stroke_icon(QAbstractButton* button, StrokeIcon icon, int px, PaletteToken colour);
// The label's pixmap, following the icon style.
void show_stroke_icon(QLabel* label, StrokeIcon icon, int px, QColor color);
void show_stroke_icon(QLabel* label, StrokeIcon icon, int px, PaletteToken colour);

}  // namespace tovimar
