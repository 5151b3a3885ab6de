#include "workspace/pane_menu_verbs.h"

#include "commands/file_commands.h"
#include "workspace/tab_strip_actions.h"
#include "workspace/undo_commands.h"

namespace tovimar {

bool run_pane_menu_verb(WorkspaceState& state, std::string_view verb, NoteNow now) {
    if (verb == "opentab") {
        add_workspace_tab(state);
    } else if (verb == "shiftdelete") {
        confirm_permanent_delete(state, now);
    } else if (verb == "undo") {
        undo_last_operation(state, now);
    } else {
        return false;
    }
    return true;
}

}  // namespace tovimar
