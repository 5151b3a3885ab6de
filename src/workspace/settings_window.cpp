/*
 * Opens, closes and sizes the settings window through flags in the workspace state. Closing takes
 * two steps: close_settings_window only marks the window, and finish_settings_close later shuts
 * it, tells the panes and remembers the geometry. Opening in between clears the mark, which turns
 * the pending finish into a no-op.
 */
#include "workspace/settings_window.h"

#include <algorithm>
#include <chrono>

#include "data/translation.h"
#include "pane/pane_operations.h"
#include "workspace/workspace_state.h"

namespace tovimar {

FloatGeom clamp_settings_window(FloatGeom geometry) {
    // Very small sizes are replaced, not just raised: a width of 150 becomes 880, while 300 passes
    // this test and is clamped to 420.
    if (geometry.w < 200) geometry.w = 880;
    if (geometry.h < 160) geometry.h = 600;
    return settings_panel_size(geometry);
}

FloatGeom settings_panel_size(FloatGeom geometry) {
    geometry.w = std::clamp(geometry.w, 420.0f, 1200.0f);
    geometry.h = std::clamp(geometry.h, 320.0f, 900.0f);
    return geometry;
}

void press_settings_scrim(WorkspaceState& state, MonoTime now) {
    using std::chrono::milliseconds;
    // With no recorded opening time the press closes the window at once.
    if (state.settings_opened_at && now - *state.settings_opened_at < milliseconds(400)) return;
    close_settings_window(state);
}

void open_settings_window(WorkspaceState& state, uint8_t page, NoteNow now) {
    state.settings_page = page;
    state.settings_open = true;
    state.settings_closing = false;
    state.settings_opened_at = now.mono;
    set_settings_open_on_panes(state, true);
    // The forms the window would cover close, their choices with them.
    state.remote_form_open = false;
    state.trash_open = false;
    state.trash_selection.clear();
    state.palette_open = false;
    state.palette_selected = 0;
    state.keymap_open = false;
    // Geometry already held in the state wins over the saved setting; with neither, a default one
    // goes through the same clamping.
    state.settings_geometry = clamp_settings_window(
        state.settings_geometry.value_or(state.current_settings.settings_float.value_or(FloatGeom{})));
    state.notes.set_status_message(tr("settings opened"), now);
}

void close_settings_window(WorkspaceState& state) {
    if (!state.settings_open || state.settings_closing) return;
    state.settings_closing = true;
}

void finish_settings_close(WorkspaceState& state) {
    if (!state.settings_closing) return;
    state.settings_open = false;
    state.settings_closing = false;
    state.settings_opened_at.reset();
    set_settings_open_on_panes(state, false);
    remember_float_geometry(state);
}

void set_settings_open_on_panes(WorkspaceState& state, bool open) {
    if (!state.center_shell) return;
    for (const PanePtr& pane : state.center_shell->pane_entities_in_tree_order()) {
        set_settings_open(*pane, open);
    }
}

}  // namespace tovimar
