#pragma once
// The workspace's archive command: Ctrl+Shift+E extracts each selected archive into a new
// folder beside it.

#include "commands/state_handlers.h"
#include "ops/notifications.h"

namespace tovimar {

// The active pane's selected items (else the cursor item): each archive among them goes into a
// free folder named after it; "no file selected" or "no archive to extract" otherwise.
void extract_selected_archives(WorkspaceState& state, NoteNow now);

// story::ExtractArchive.
StateHandlerRows archive_command_handler_rows();

}  // namespace tovimar
