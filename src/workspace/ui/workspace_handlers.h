#pragma once
// Installs every command module's handler rows (commands/handler_table.h) into the one action
// dispatcher; each handler runs inside one `StoryWorkspace::update`.

namespace tovimar {

class ActionDispatcher;
class StoryWorkspace;

void install_workspace_handlers(StoryWorkspace& workspace, ActionDispatcher& dispatcher);

}  // namespace tovimar
