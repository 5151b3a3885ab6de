#include "workspace/run_as_admin.h"

#include "data/translation.h"
#include "platform/elevation.h"
#include "settings/settings_save.h"

namespace tovimar {

void set_run_as_admin(WorkspaceState& state, bool on, NoteNow now) {
    if (on && !elevation_available()) {
        state.notes.set_status_message(
            tr("administrator restart unavailable (pkexec is not installed)"), now);
        return;
    }
    state.current_settings.run_as_administrator = on;
    (void)save_workspace_settings(state);
    state.restart_requested = on;
}

}  // namespace tovimar
