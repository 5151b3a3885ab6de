#include "workspace/workspace_state.h"

namespace tovimar {

void open_settings_window(WorkspaceState& state, uint8_t page) {
    state.settings_page = page;
    state.settings_open = true;
}

void note_center_change(WorkspaceState& state, const CenterChange& change) {
    CenterChange& noted = state.center_change;
    noted.tabs = noted.tabs || change.tabs;
    noted.tree = noted.tree || change.tree;
    noted.panes = noted.panes || change.panes;
    noted.center_save = noted.center_save || change.center_save;
    noted.workspace_save = noted.workspace_save || change.workspace_save;
}

}  // namespace tovimar
