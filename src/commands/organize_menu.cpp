/*
 * Builds the Organize menu as plain data, pairing labels and icons with callables that receive the
 * workspace state. The pane entries defined here look up the active pane when they run, not when
 * the list is built, so a list that is kept still acts on the pane active at that moment, and does
 * nothing if there is none.
 */
#include "commands/organize_menu.h"

#include "commands/archive_commands.h"
#include "commands/command_context.h"
#include "commands/file_commands.h"
#include "commands/path_commands.h"
#include "commands/recycle_bin_commands.h"
#include "pane/command_targets.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"

namespace tovimar {

namespace {

void on_pane(WorkspaceState& state, void (*act)(MidColumnPanel&)) {
    if (const PanePtr pane = active_pane_entity(state)) act(*pane);
}

void open_cursor_item(WorkspaceState& state) {
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return;
    // Only the cursor is used out of the command targets, so one item opens however many are
    // selected.
    if (const std::optional<PaneItemRef> item = command_targets(*pane).cursor) {
        open_pane_entry(*pane, item->path, item->is_dir);
    }
}

void open_keymap(WorkspaceState& state) {
    close_overlays(state);
    // Set after the other overlays are closed, so that closing them cannot clear it again.
    state.keymap_open = true;
}

}  // namespace

std::vector<OrganizeEntry> organize_menu_entries() {
    return {
        {"Open", "open", open_cursor_item},
        {"Select all", "", [](WorkspaceState& s) { on_pane(s, select_all_entries); }},
        {"Invert selection", "", [](WorkspaceState& s) { on_pane(s, invert_selection); }},
        {"Copy full path", "copy-path",
         [](WorkspaceState& s) { copy_path_to_clipboard(s, 0, note_now()); }},
        {"Extract zip", "extract-all",
         [](WorkspaceState& s) { extract_selected_archives(s, note_now()); }, true},
        {"Bulk rename", "", [](WorkspaceState& s) { open_bulk_rename_prompt(s, note_now()); }},
        {"Recycle Bin", "delete", open_recycle_bin_overlay, true},
        {"Empty Recycle Bin", "delete", confirm_empty_system_recycle_bin},
        {"Keymap", "", open_keymap, true},
        {"User guide", "", [](WorkspaceState& s) { open_user_guide(s); }},
    };
}

}  // namespace tovimar
