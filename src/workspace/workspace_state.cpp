/*
 * Saves the floating windows' geometry with the settings and gathers centre changes until they are
 * handled.
 */
#include "workspace/workspace_state.h"

namespace tovimar {

void remember_float_geometry(WorkspaceState& state) {
    AppSettings& settings = state.current_settings;
    // A geometry that was never set leaves the stored one alone.
    if (state.settings_geometry) settings.settings_float = state.settings_geometry;
    if (state.remote_geometry) settings.remote_float = state.remote_geometry;
    if (const Status saved = save_app_settings(settings); !saved) {
        state.notes.set_status_message(saved.error().message, note_now());
    }
}

void note_center_change(WorkspaceState& state, const CenterChange& change) {
    CenterChange& noted = state.center_change;
    // Flags are only ever added here, so a later note cannot wipe out an earlier one.
    noted.tabs = noted.tabs || change.tabs;
    noted.tree = noted.tree || change.tree;
    noted.panes = noted.panes || change.panes;
    noted.center_save = noted.center_save || change.center_save;
    noted.workspace_save = noted.workspace_save || change.workspace_save;
}

}  // namespace tovimar
