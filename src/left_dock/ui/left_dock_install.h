#pragma once
// Joins the left dock to the workspace: builds its views, loads its trees and starts its first probe, the 5 s poll
// and the pump that takes probe results and folder listings as they arrive.

namespace tovimar {

class StoryWorkspace;

void install_left_dock(StoryWorkspace& workspace);

}  // namespace tovimar
