#pragma once
// What the About page's Move and Uninstall buttons run, once their folder picker or question
// has answered.

#include <string>

namespace tovimar {

class StoryWorkspace;

// Moves the installation into `folder` as a background task; when the new copy has started,
// this window closes.
void relocate_install(StoryWorkspace& workspace, const std::string& folder);

// Starts the uninstall and closes this window; the uninstall waits for this process to end.
void start_uninstall(StoryWorkspace& workspace, bool remove_user_data);

}  // namespace tovimar
