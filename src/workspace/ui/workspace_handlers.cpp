/*
 * Connects the action dispatcher to the workspace: typed text and each row of the handler table
 * become one `update` call. Both kinds of callback hold a QPointer, so they do nothing once the
 * workspace is gone.
 */
#include "workspace/ui/workspace_handlers.h"

#include <QPointer>

#include "commands/action_dispatcher.h"
#include "commands/command_context.h"
#include "commands/dialog_keys.h"
#include "commands/handler_table.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

void install_workspace_handlers(StoryWorkspace& workspace, ActionDispatcher& dispatcher) {
    QPointer<StoryWorkspace> target(&workspace);
    dispatcher.set_text_handler([target](std::string_view typed) {
        bool taken = false;
        if (target) {
            target->update([&taken, text = std::string(typed)](WorkspaceState& state) {
                // Behind an open dialog the panes' find, filter and rename take nothing.
                taken = is_overlay_open(state) ? route_dialog_prompt_key(state, text)
                                               : route_prompt_key(state, text) ||
                                                     type_into_inline_rename(state, text);
            });
        }
        // Set by the change while `update` runs, so it is read only afterwards; it stays false
        // when nothing took the text or the workspace is gone.
        return taken;
    });
    for (const StateHandlerRow& row : workspace_handler_rows()) {
        (void)dispatcher.set_handler(row.action, [target, run = row.run] {
            if (target) target->update(run);
        });
    }
}

}  // namespace tovimar
