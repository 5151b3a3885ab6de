#include "workspace/workspace_state.h"

namespace tovimar {

void open_settings_window(WorkspaceState& state, uint8_t page) {
    state.settings_page = page;
    state.settings_open = true;
}

}  // namespace tovimar
