#pragma once
// The ring a dialog control draws while it holds the keyboard: two pixels of the accent at the
// control's edge with a line of the panel colour inside, so it shows on an accent fill too.

#include <QRectF>

class QPainter;
class QKeyEvent;

namespace tovimar {

void paint_focus_ring(QPainter& painter, const QRectF& box, qreal radius);

// Space without modifiers: what toggles or presses the focused control.
bool is_plain_space(const QKeyEvent& event);
// Enter (either key) without modifiers: what presses a focused button.
bool is_plain_enter(const QKeyEvent& event);

}  // namespace tovimar
