#pragma once
// Fills the popup of the toolbar's Organize button; each entry runs its command inside the
// workspace's update, and does nothing once the workspace is gone.

class QMenu;

namespace tovimar {

class StoryWorkspace;

void build_organize_menu(QMenu& menu, StoryWorkspace& workspace);

}  // namespace tovimar
