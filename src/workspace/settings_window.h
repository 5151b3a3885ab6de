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

// Records the page and opens the window (also while it is closing: the close is dropped).
void open_settings_window(WorkspaceState& state, uint8_t page, NoteNow now);

// Marks the window as closing; nothing when it is not open or already closing.
void close_settings_window(WorkspaceState& state);

// The end of the close, 150 ms after it began: the window shuts and its geometry is saved.
void finish_settings_close(WorkspaceState& state);

// Every pane of the centre area learns whether the settings window is open, in split-tree order.
void set_settings_open_on_panes(WorkspaceState& state, bool open);

}  // namespace tovimar
