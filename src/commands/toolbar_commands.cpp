/*
 * Maps the ids of toolbar buttons and menu entries to workspace commands, and changes the view
 * mode and sorting of the active pane. Both id functions are if-chains whose result says whether
 * the id was known, not whether the command had any effect. Menu ids that start with "more-" are
 * passed on to the button function, so a tool behaves the same from either place. The sort and
 * count functions work on the active pane or tab and cope with there being none.
 */
#include "commands/toolbar_commands.h"

#include "commands/command_context.h"
#include "commands/file_commands.h"
#include "commands/navigation_commands.h"
#include "commands/path_commands.h"
#include "commands/preview_commands.h"
#include "commands/run_command_commands.h"
#include "commands/yazi_command_dispatch.h"
#include "pane/column_header.h"
#include "pane/pane_navigation.h"
#include "view/model/toolbar_model.h"
#include "workspace/undo_commands.h"

namespace tovimar {
namespace {

void to_view_mode(WorkspaceState& state, PaneViewMode mode) {
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return;
    const bool already = pane->view.view_mode == mode;
    // Choosing the tree while it is showing goes back to details. Choosing details or grid while
    // it is showing does nothing, so the mode is not set a second time.
    if (mode == PaneViewMode::file_tree && already) {
        set_pane_view_mode(*pane, PaneViewMode::details);
    } else if (!already) {
        set_pane_view_mode(*pane, mode);
    }
}

}  // namespace

bool run_toolbar_button(WorkspaceState& state, std::string_view id) {
    const NoteNow now = note_now();
    if (id == "back") toolbar_back(state);
    else if (id == "forward") toolbar_forward(state);
    else if (id == "up") toolbar_up(state);
    else if (id == "refresh") toolbar_refresh(state);
    else if (id == "cut") stage_selection(state, true, now);
    else if (id == "copy") stage_selection(state, false, now);
    else if (id == "paste") paste_clipboard(state, now);
    else if (id == "rename") start_inline_rename(state, now);
    else if (id == "delete") confirm_recycle_selection(state, now);
    else if (id == "undo") undo_last_operation(state, now);
    else if (id == "redo") redo_last_operation(state, now);
    else if (id == "tb-create-new-folder") create_new_entry(state, NewEntryKind::folder, now);
    else if (id == "toggle-hidden") dispatch_yazi_command(state, YaziCommand::hidden_toggle);
    else if (id == "view-details") to_view_mode(state, PaneViewMode::details);
    else if (id == "view-grid") to_view_mode(state, PaneViewMode::grid);
    else if (id == "view-tree") to_view_mode(state, PaneViewMode::file_tree);
    else if (id == "remote") state.pending_request = "remote:";
    else if (id == "scan") show_disk_usage_panel(state);
    else if (id == "quick-look") toggle_quick_look(state);
    else if (id == "shell") open_run_command_prompt(state, false);
    else return false;
    return true;
}

// The first create_links flag is true for both symlink ids and false for the hard link; the second
// is true only for the relative one. For a tool entry the five characters of "more-" are cut off,
// so "more-remote" runs the "remote" button, and an unknown rest still gives false.
bool run_toolbar_menu_entry(WorkspaceState& state, std::string_view id) {
    const NoteNow now = note_now();
    if (id == "new-file") create_new_entry(state, NewEntryKind::file, now);
    else if (id == "bulk-create") open_bulk_create_prompt(state, now);
    else if (id == "symlink") create_links(state, true, false, now);
    else if (id == "hard-link") create_links(state, false, false, now);
    else if (id == "relative-symlink") create_links(state, true, true, now);
    else if (id.starts_with("more-")) return run_toolbar_button(state, id.substr(5));
    else return false;
    return true;
}

void choose_sort_column(WorkspaceState& state, size_t column, std::optional<size_t> captured) {
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return;
    sort_by_menu_choice(pane->view, column, captured);
    // Comes after the sort choice, so that whatever reacts to the change finds it already applied.
    pane->changed();
}

std::optional<size_t> active_column_sort_key(const WorkspaceState& state) {
    const PanePtr pane = active_pane_entity(state);
    // Empty when no pane is active.
    return pane ? column_sort_key(pane->view.sort_mode) : std::nullopt;
}

size_t active_tab_pane_count(const WorkspaceState& state) {
    // Without a center shell the count is 0.
    return state.center_shell ? state.center_shell->pane_entities_in_tree_order().size() : 0;
}

}  // namespace tovimar
