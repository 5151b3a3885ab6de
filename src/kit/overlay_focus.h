#pragma once
// The keyboard of the overlay layers. A shown layer holds the window's keyboard: the key router
// asks which one is shown, walks Tab and Shift+Tab through the controls of its panel (wrapping),
// and when the layer hides with the keyboard inside it, the keyboard goes back to the widget
// beneath it.

class QWidget;

namespace tovimar {

class OverlayLayer;

// Called once by every layer as it is made.
void track_overlay_layer(OverlayLayer* layer);

// The topmost shown layer in `window`, if any.
OverlayLayer* shown_overlay_layer(const QWidget* window);

// Moves the keyboard to the next (or previous) control of the layer's panel (of the layer, when
// it has none set), wrapping; false when there is none.
bool step_overlay_focus(const OverlayLayer& layer, bool next);

// Gives `first` the keyboard unless a control of the layer's panel already holds it.
void focus_overlay_first(const OverlayLayer& layer, QWidget* first);

}  // namespace tovimar
