/*
 * Turns the administrator setting on or off, with a check that elevation is available before it
 * can go on. ask_run_as_admin only fills the pending question, so nothing is stored until
 * set_run_as_admin runs, and that repeats the check.
 */
#include "workspace/run_as_admin.h"

#include "data/translation.h"
#include "platform/elevation.h"
#include "settings/settings_save.h"

namespace tovimar {

namespace {

void say_unavailable(WorkspaceState& state, NoteNow now) {
    state.notes.set_status_message(
        tr("administrator restart unavailable (pkexec is not installed)"), now);
}

}  // namespace

void set_run_as_admin(WorkspaceState& state, bool on, NoteNow now) {
    // Switching off skips the check, so the setting can still be cleared where elevation is
    // unavailable.
    if (on && !elevation_available()) {
        say_unavailable(state, now);
        return;
    }
    state.current_settings.run_as_administrator = on;
    (void)save_workspace_settings(state);
    state.restart_requested = on;
}

void ask_run_as_admin(WorkspaceState& state, NoteNow now) {
    if (!elevation_available()) {
        say_unavailable(state, now);
        return;
    }
    state.pending_confirm = PendingConfirm{
        tr("Administrator privileges"),
        tr("Tovimar will restart as administrator and ask for your password (pkexec). More "
           "system folders become readable, but deleting or changing system files is riskier. "
           "Continue?"),
        "run_as_admin_on"};
}

}  // namespace tovimar
