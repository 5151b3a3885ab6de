#include "workspace/ui/workspace_handlers.h"

#include <QPointer>

#include "commands/action_dispatcher.h"
#include "commands/command_context.h"
#include "commands/file_commands.h"
#include "commands/navigation_commands.h"
#include "commands/overlay_key_orders.h"
#include "commands/state_handlers.h"
#include "workspace/confirm_answer.h"
#include "workspace/ui/story_workspace.h"
#include "workspace/undo_commands.h"

namespace tovimar {
namespace {

// The dock area offers no zoom: its action is handled and does nothing.
StateHandlerRows dock_handler_rows() {
    return {{Action::DockToggleZoom, [](WorkspaceState&) {}}};
}

}  // namespace

void install_workspace_handlers(StoryWorkspace& workspace, ActionDispatcher& dispatcher) {
    const std::vector<StateHandlerRows> modules = {
        dock_handler_rows(),          confirm_handler_rows(),
        overlay_key_rows(),           command_context_handler_rows(),
        file_command_handler_rows(),  navigation_handler_rows(),
        undo_commands_handler_rows(),
    };
    QPointer<StoryWorkspace> target(&workspace);
    dispatcher.set_text_handler([target](std::string_view typed) {
        bool taken = false;
        if (target) {
            target->update([&taken, text = std::string(typed)](WorkspaceState& state) {
                taken = route_prompt_key(state, text) || type_into_inline_rename(state, text);
            });
        }
        return taken;
    });
    for (const StateHandlerRows& rows : modules) {
        for (const StateHandlerRow& row : rows) {
            (void)dispatcher.set_handler(row.action, [target, run = row.run] {
                if (target) target->update(run);
            });
        }
    }
}

}  // namespace tovimar
