#pragma once
// The commands of the preview panel and quick look: opening and closing quick look, the page,
// sub-item and video-frame steps of the preview, and its Disk usage mode.

#include "commands/state_handlers.h"

namespace tovimar {

// Closes quick look, or opens it on the active pane's cursor item.
void toggle_quick_look(WorkspaceState& state);

void preview_page_step(WorkspaceState& state, bool next);

// Opens the right dock when closed and shows the preview panel's Disk usage mode.
void show_disk_usage_panel(WorkspaceState& state);

// `story::ToggleQuickLook`, `story::PreviewPageNext` and `story::PreviewPagePrev`.
StateHandlerRows preview_command_rows();

}  // namespace tovimar
