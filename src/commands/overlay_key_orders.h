#pragma once
// Enter and Esc go to the first open thing that takes them, in one fixed order each. Every prompt
// or overlay adds its step at its place in these two functions.

#include "commands/state_handlers.h"
#include "ops/notifications.h"

namespace tovimar {

// True when something took the key.
bool take_enter(WorkspaceState& state, NoteNow now);
bool take_escape(WorkspaceState& state, NoteNow now);

// `story::OpenSelected` and `story::EscapeOverlay`.
StateHandlerRows overlay_key_rows();

}  // namespace tovimar
