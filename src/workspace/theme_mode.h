#pragma once
// Dark and light: the mode is stored in the settings and with the session, the widget kit and the
// palette follow it through the workspace's theme port.

#include <string_view>

#include "ops/notifications.h"

namespace tovimar {

struct WorkspaceState;

// `mode` is "dark" or "light"; the settings are saved and a session save is scheduled.
void set_theme_mode(WorkspaceState& state, std::string_view mode);

// The other mode than the one applied, with the status "theme: dark" or "theme: light".
void toggle_theme_mode(WorkspaceState& state, NoteNow now);

}  // namespace tovimar
