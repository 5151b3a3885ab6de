#pragma once
// Installs every command module's handler rows into the one action dispatcher; each handler runs
// inside one `StoryWorkspace::update`. A module adds its `<module>_handler_rows()` to the list in
// the .cpp.

namespace tovimar {

class ActionDispatcher;
class StoryWorkspace;

void install_workspace_handlers(StoryWorkspace& workspace, ActionDispatcher& dispatcher);

}  // namespace tovimar
