#pragma once
// What starts the self-update in the window: the check (timers and the About page's button), the
// download (the logo while an update is found) and the install (the logo once it is ready).

namespace tovimar {

class StoryWorkspace;

// Looks for a newer release; with automatic updates on, a found one is downloaded at once.
void check_for_updates(StoryWorkspace& workspace);

// Downloads and verifies the release found; nothing unless one is available.
void download_update(StoryWorkspace& workspace);

// Swaps in the verified release and restarts; nothing unless one is ready.
void install_update(StoryWorkspace& workspace);

// A check 4 s after the window is built, then every 600 s while automatic updates are on and
// no background task runs.
void start_update_timers(StoryWorkspace& workspace);

}  // namespace tovimar
