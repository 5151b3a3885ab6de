/*
 * Both commands change the state first and then report a status; the sort flip also stores and
 * applies the settings in between.
 */
#include "commands/workspace_commands.h"

#include "commands/command_context.h"
#include "commands/navigation_commands.h"
#include "commands/yazi_command_dispatch.h"
#include "data/translation.h"
#include "pane/pane_select_ops.h"

namespace tovimar {

void toggle_sort_order(WorkspaceState& state) {
    bool& reverse = state.yazi_config.sort_reverse;
    reverse = !reverse;
    store_view_settings(state);
    // `reverse` refers to the config field, so the text names the new direction: false flipped to
    // true reads "descending".
    show_command_status(
        state, tr_positional("sort order: {}", {tr(reverse ? "descending" : "ascending")}));
}

void invert_pane_selection(WorkspaceState& state) {
    if (const PanePtr pane = active_pane_entity(state)) invert_selection(*pane);
    show_command_status(state, tr("selection inverted"));
}

}  // namespace tovimar
