#pragma once
// The commands of the preview panel and quick look: opening and closing quick look, and the
// page, sub-item and video-frame steps of the preview.

#include "commands/state_handlers.h"

namespace tovimar {

// Closes quick look, or opens it on the active pane's cursor item.
void toggle_quick_look(WorkspaceState& state);

void preview_page_step(WorkspaceState& state, bool next);

// `story::ToggleQuickLook`, `story::PreviewPageNext` and `story::PreviewPagePrev`.
StateHandlerRows preview_command_rows();

}  // namespace tovimar
