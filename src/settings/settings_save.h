#pragma once
// Saving the settings from the settings window and its controls: a failed save is kept for the
// window's footer until a save succeeds; the value in memory applies all the same.

namespace tovimar {

struct WorkspaceState;

// Saves `current_settings`; true when the file was written.
bool save_workspace_settings(WorkspaceState& state);

// The common tail of every control that changes a setting: save, then apply at once (the icon
// style, every pane takes the settings over, the theme is applied again). The caller's update redraws.
void save_settings_and_apply(WorkspaceState& state);

}  // namespace tovimar
