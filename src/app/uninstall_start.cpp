/*
 * Saves the session and then hands the removal to a separate process started from the executable's
 * own folder. Each step that can fail leaves its reason in one status value, which ends up in the
 * status line and in the returned bool.
 */
#include "app/uninstall_start.h"

#include "data/translation.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "workspace/center_session.h"
#include "workspace/workspace_state.h"

namespace tovimar {

bool launch_uninstall(WorkspaceState& state, bool remove_user_data, NoteNow now) {
    if (state.center_shell) {
        (void)flush_session(state.session_saves, *state.center_shell, state.theme_mode);
    }
    const std::optional<std::string> exe = current_exe_path();
    const std::optional<std::string> folder = exe ? PathRules::parent(*exe) : std::nullopt;
    // Stays the answer when the executable's path or its parent folder is unknown, since only the
    // spawn below replaces it.
    Status started = Error{"cannot locate install directory"};
    if (folder) {
        // Starting in "/" keeps the child's working directory out of the folder it is to delete.
        ProcessSpec spec{.argv = {PathRules::join(*folder, "tovimar"), "--uninstall"},
                         .working_dir = "/"};
        if (remove_user_data) spec.argv.push_back("--remove-user-data");
        started = spawn_detached(spec);
    }
    if (!started) {
        state.notes.set_status_message(
            tr_named("cannot start uninstall: {e}", {{"e", started.error().message}}), now);
    }
    return started.ok();
}

}  // namespace tovimar
