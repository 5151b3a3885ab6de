#include "workspace/ui/workspace_parts.h"

#include "pane/ui/pane_view.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

void install_workspace_parts(StoryWorkspace& workspace) { install_pane_views(workspace); }

}  // namespace tovimar
