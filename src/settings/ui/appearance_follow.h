#pragma once
// The desktop's light or dark preference, followed while `follow_system` is on: asked once at
// start and on "Follow system", and taken again whenever the desktop reports a change. The
// portal may take a second to answer: it is never asked on the UI thread.

namespace tovimar {

class StoryWorkspace;

// Asks the desktop now and applies its answer when it comes.
void ask_system_appearance(StoryWorkspace& workspace);

// Asks once now (with `follow_system` on) and listens for changes for the workspace's life.
void follow_system_appearance(StoryWorkspace& workspace);

}  // namespace tovimar
