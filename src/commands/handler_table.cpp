/*
 * Joins the handler rows of the command modules into one flat list that pairs an action with the
 * function that runs it on a `WorkspaceState`. Nothing runs here: each module's function is called
 * once to hand over its rows, and those are copied in module order. The dock row is defined here.
 */
#include "commands/handler_table.h"

#include <vector>

#include "commands/archive_commands.h"
#include "commands/command_context.h"
#include "commands/file_commands.h"
#include "commands/navigation_commands.h"
#include "commands/opener_commands.h"
#include "commands/overlay_commands.h"
#include "commands/search_popup_commands.h"
#include "commands/overlay_key_orders.h"
#include "commands/preview_commands.h"
#include "commands/recycle_bin_commands.h"
#include "commands/path_commands.h"
#include "commands/run_command_commands.h"
#include "commands/tab_commands.h"
#include "commands/yazi_command_dispatch.h"
#include "workspace/confirm_answer.h"
#include "workspace/undo_commands.h"

namespace tovimar {
namespace {

// The dock area offers no zoom: its action is handled and does nothing.
StateHandlerRows dock_handler_rows() {
    return {{Action::DockToggleZoom, [](WorkspaceState&) {}}};
}

}  // namespace

StateHandlerRows workspace_handler_rows() {
    const std::vector<StateHandlerRows> modules = {
        dock_handler_rows(),         confirm_handler_rows(),     overlay_key_rows(),
        command_context_handler_rows(), file_command_handler_rows(), navigation_handler_rows(),
        undo_commands_handler_rows(),   tab_command_handler_rows(),  overlay_command_handler_rows(),
        yazi_letter_handler_rows(),     archive_command_handler_rows(), recycle_bin_handler_rows(),
        search_popup_handler_rows(),    path_command_handler_rows(),
        preview_command_rows(),      run_command_handler_rows(), opener_handler_rows(),
    };
    StateHandlerRows rows;
    // Rows are appended as they come, with no check for duplicates: if two modules list the same
    // action, both rows reach the caller, in the order of `modules`. Keep an action in one module
    // only.
    for (const StateHandlerRows& module : modules)
        rows.insert(rows.end(), module.begin(), module.end());
    return rows;
}

}  // namespace tovimar
