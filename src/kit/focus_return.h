#pragma once
// Hands the keyboard to the nearest enclosing widget that takes focus (the work area), not to
// whatever widget Qt would pick next when an input goes away.

class QWidget;

namespace tovimar {

void return_focus_upwards(QWidget* from);

}  // namespace tovimar
