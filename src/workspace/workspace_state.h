#pragma once
// What the workspace holds: the settings in use and the settings window's request. Everything the
// window shows is read from here; only the workspace controller changes it.

#include <cstdint>

#include "data/app_settings.h"

namespace tovimar {

struct WorkspaceState {
    AppSettings settings;
    uint8_t settings_page = 0;
    bool settings_open = false;
};

// Records the page and opens the settings window.
void open_settings_window(WorkspaceState& state, uint8_t page);

}  // namespace tovimar
