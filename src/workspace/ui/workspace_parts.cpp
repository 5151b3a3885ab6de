#include "workspace/ui/workspace_parts.h"

#include "workspace/ui/story_workspace.h"

namespace tovimar {

void install_workspace_parts(StoryWorkspace& workspace) { (void)workspace; }

}  // namespace tovimar
