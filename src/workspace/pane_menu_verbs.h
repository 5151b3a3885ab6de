#pragma once
// What the shell-verb entries of a pane's menus do: one table from the verb to its action on the
// pane, the workspace, the settings file or a started program. Dialogs and menus the window
// shows are handed back to the caller.

#include <string>
#include <string_view>
#include <vector>

#include "ops/notifications.h"
#include "workspace/workspace_state.h"

namespace tovimar {

struct PaneMenuVerb {
    std::string verb;     // compared in ASCII lower case
    std::string item_id;
    std::string path;     // the entry the menu was opened for
    bool is_dir = false;  // the entry is a folder
};

// The window's part of a verb, after the table ran.
struct PaneVerbWindowStep {
    enum class Kind {
        none,
        properties,          // the Properties dialog of paths[0]
        item_menu,           // the system item menu of the paths
        background_menu,     // the system background menu of the folder paths[0]
        application_picker,  // the picker of every application, to open paths[0] with
        layout_verb,         // paths[0] names a layout verb to run once the menu has closed
    };
    Kind kind = Kind::none;
    std::vector<std::string> paths;
    bool operator==(const PaneVerbWindowStep&) const = default;
};

PaneVerbWindowStep run_pane_menu_verb(WorkspaceState& state, MidColumnPanel& pane,
                                      const PaneMenuVerb& request, NoteNow now);

// "opentab", "shiftdelete" and "undo", which act on the workspace alone; false for other verbs.
bool run_workspace_menu_verb(WorkspaceState& state, std::string_view verb, NoteNow now);

}  // namespace tovimar
