/*
 * Queues a layout verb on a zero-delay timer, so the caller's own update finishes first.
 */
#include "workspace/ui/deferred_layout_verb.h"

#include <QPointer>
#include <QTimer>

#include "workspace/layout_verbs.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

void defer_layout_verb(StoryWorkspace& workspace, std::string verb) {
    QPointer<StoryWorkspace> target(&workspace);
    // The lambda owns the verb because the parameter is gone when it runs; with the workspace as
    // context, Qt drops the call if the workspace dies first.
    QTimer::singleShot(0, &workspace, [target, verb = std::move(verb)] {
        if (!target) return;
        target->update([&](WorkspaceState& state) { run_layout_verb(state, verb, note_now()); });
    });
}

}  // namespace tovimar
