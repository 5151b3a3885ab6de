#pragma once
// The ghosts beside the pointer while something is dragged: "drag-ghost" for pane items (what
// moves, the badge and where to) and "left-dock-drag-ghost" for a left-dock node. Both are small
// mouse-transparent widgets over the root view. A refresh builds their content when what is dragged,
// the badge or the target changes; the pointer listener moves them without one.

#include <QPixmap>
#include <QPointF>

namespace tovimar {

class StoryWorkspace;

// Adds both ghosts to the workspace's overlays; they follow its refreshes.
void install_drag_ghosts(StoryWorkspace& workspace);

// Moves the ghosts now shown to the pointer at `window_pos` (window coordinates).
void move_drag_ghosts(const StoryWorkspace& workspace, QPointF window_pos);

// The file ghost's items as shown now, without badge and target, for a drag leaving the window;
// empty when none is shown.
QPixmap rendered_file_drag_ghost(const StoryWorkspace& workspace);

}  // namespace tovimar
