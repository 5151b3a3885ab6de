#pragma once
// Where the other modules' views and hooks join the workspace: one line each in the .cpp
// (title bar, status line, the pane view of each centre leaf, dock panels, the pane-event route).
// Runs once, at the end of the workspace's construction. The overlays that show only when asked
// for are built with the rest, or with `on_request_parts_later` after the window's first frame.

namespace tovimar {

class StoryWorkspace;

void install_workspace_parts(StoryWorkspace& workspace, bool on_request_parts_later = false);

}  // namespace tovimar
