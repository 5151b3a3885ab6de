#pragma once
// The settings window's opening and its delayed closing: opening records the time, closes the
// forms it would cover and clamps the stored size; a close marks the window as closing, and the
// window controller finishes it 150 ms later unless the window was opened again meanwhile.

#include <cstdint>
#include <optional>

#include "data/app_settings.h"
#include "ops/notifications.h"

namespace tovimar {

struct WorkspaceState;

// Width below 200 → 880, then 420..1200; height below 160 → 600, then 320..900.
FloatGeom clamp_settings_window(FloatGeom geometry);

// The size the panel is drawn at: width 420..1200, height 320..900.
FloatGeom settings_panel_size(FloatGeom geometry);

// A left press on the scrim closes the window, unless it came within 400 ms of the opening (the
// press that opened it may still be on its way).
void press_settings_scrim(WorkspaceState& state, MonoTime now);

// Records the page and opens the window (also while it is closing: the close is dropped).
void open_settings_window(WorkspaceState& state, uint8_t page, NoteNow now);

// Marks the window as closing; nothing when it is not open or already closing.
void close_settings_window(WorkspaceState& state);

// The end of the close, 150 ms after it began: the window shuts and its geometry is saved.
void finish_settings_close(WorkspaceState& state);

// Every pane of the centre area learns whether the settings window is open, in split-tree order.
void set_settings_open_on_panes(WorkspaceState& state, bool open);

}  // namespace tovimar
