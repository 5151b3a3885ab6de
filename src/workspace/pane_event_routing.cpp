/*
 * Empties the shared pane model's requests into locals, then serves them against the workspace
 * state and its center shell. Both pane_selection and center_shell must be set, as they are
 * dereferenced unchecked.
 */
#include "workspace/pane_event_routing.h"

#include <utility>

#include "commands/command_context.h"
#include "commands/file_commands.h"
#include "pane/pane_navigation.h"
#include "workspace/busy_tab_close.h"
#include "workspace/tab_rename.h"
#include "workspace/undo_commands.h"

namespace tovimar {

void route_pane_events(WorkspaceState& state, NoteNow now) {
    PaneSelection& model = *state.pane_selection;
    CenterShell& shell = *state.center_shell;
    // All requests are taken before the first is served, so a path that serving leaves in
    // open_in_active or open_in_other waits for the next call instead of being cleared.
    const PendingState pending = model.take_pending_state();
    // The focus request stays for whoever serves it.
    const auto open_in_new_tab = std::exchange(model.open_in_active, std::nullopt);
    const auto open_in_other = std::exchange(model.open_in_other, std::nullopt);
    const auto close_request = model.take_tab_close_request();
    const auto renamed = model.take_renamed_items();

    if (pending.pane_clicked) create_new_entry(state, NewEntryKind::folder, now);
    for (const auto& [from, to] : renamed) {
        record_undoable_operation(state, undo_actions::Rename{from, to}, now);
    }
    if (pending.status_text) state.notes.set_status_message(*pending.status_text, now);
    if (pending.ops_finished) {
        for (const PanePtr& pane : shell.pane_entities_in_tree_order()) pane->changed();
    }
    if (pending.row_pressed) commit_tab_rename(state);
    // Copied only when set, so an earlier request still waiting is not wiped.
    if (pending.pending_request) state.pending_request = pending.pending_request;
    if (open_in_new_tab) {
        note_center_change(state, shell.new_workspace_tab());
        // Looked up after the tab was added, not before.
        if (PanePtr pane = active_pane_entity(state)) navigate_pane(*pane, *open_in_new_tab);
    }
    if (open_in_other) {
        const PanePtr active = active_pane_entity(state);
        for (const PanePtr& pane : shell.pane_entities_in_tree_order()) {
            // The first pane in tree order that is not the active one gets the path; with a single
            // pane the request is dropped.
            if (pane == active) continue;
            navigate_pane(*pane, *open_in_other);
            break;
        }
    }
    if (close_request) serve_tab_close_request(state, *close_request);
}

}  // namespace tovimar
