/*
 * Turns a chosen palette row into work on the workspace. Enter and a click both rebuild the
 * filtered list from the stored query, take the command number of one row and pass it to
 * dispatch_palette_command, which closes the palette and enters the switch in run_command. Many
 * cases hand over to other command modules; the small helpers before the switch change a setting,
 * pane or panel here. A number is the only thing carried from the catalogue to the switch, so the
 * two must agree on it.
 */
#include "commands/palette_commands.h"

#include <algorithm>
#include <string>

#include "commands/archive_commands.h"
#include "commands/bus_refresh_broadcast.h"
#include "commands/command_context.h"
#include "commands/file_commands.h"
#include "commands/navigation_commands.h"
#include "commands/opener_commands.h"
#include "commands/overlay_commands.h"
#include "commands/path_commands.h"
#include "commands/preview_commands.h"
#include "commands/recycle_bin_commands.h"
#include "commands/run_command_commands.h"
#include "commands/search_popup_commands.h"
#include "commands/tab_commands.h"
#include "commands/workspace_commands.h"
#include "commands/yazi_command_dispatch.h"
#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"
#include "platform/desktop.h"
#include "workspace/center_session.h"
#include "workspace/clipboard_paste.h"
#include "workspace/tab_cycle.h"
#include "workspace/tab_rename.h"
#include "workspace/tab_strip_actions.h"
#include "workspace/theme_mode.h"

namespace tovimar {
namespace {

// Takes the untranslated key and translates it here. Text that is already translated, or has
// values filled in, goes to show_command_status directly.
void say(WorkspaceState& state, std::string_view key) { show_command_status(state, tr(key)); }

// Runs `fn` on the active pane and does nothing, without a message, when there is none.
template <typename Fn>
void with_pane(WorkspaceState& state, Fn&& fn) {
    if (const PanePtr pane = active_pane_entity(state)) fn(*pane);
}

void go_parent(WorkspaceState& state) {
    with_pane(state, [&](MidColumnPanel& pane) {
        // A false result means there was no parent to go to: the user is told and no save is
        // requested. Only a real move marks the workspace for saving.
        if (!go_to_parent(pane)) return say(state, "already at the top folder");
        state.center_change.workspace_save = true;
    });
}

void toggle_tree_view(WorkspaceState& state) {
    with_pane(state, [](MidColumnPanel& pane) {
        // The tree goes to details and any other mode goes to the tree. The mode held before the
        // tree is not remembered, so two toggles always end in details.
        const bool tree = pane.view.view_mode == PaneViewMode::file_tree;
        set_pane_view_mode(pane, tree ? PaneViewMode::details : PaneViewMode::file_tree);
    });
}

void flip_dirs_first(WorkspaceState& state) {
    // A reference into the configuration: the flip has to land there before store_view_settings,
    // which is given nothing but the state.
    bool& first = state.yazi_config.sort_dir_first;
    first = !first;
    store_view_settings(state);
    show_command_status(state, tr_positional("dirs first: {}", {first ? "true" : "false"}));
}

void cycle_row_info(WorkspaceState& state) {
    std::string& mode = state.yazi_config.linemode;
    // next_linemode returns a new string, so the setting can be both its input and the target of
    // the assignment. With "mtime" stored, "permissions" is saved and shown.
    mode = next_linemode(mode);
    store_view_settings(state);
    show_command_status(state, tr_positional("line info: {}", {mode}));
}

void flip_case_sensitive_sort(WorkspaceState& state) {
    std::string& sensitive = state.yazi_config.sort_sensitive;
    // The setting is text, and anything but exactly "true", the empty string included, counts as
    // off. The first flip from such a value therefore gives "true". The message says on or off,
    // while the stored words stay "true" and "false".
    sensitive = sensitive == "true" ? "false" : "true";
    store_view_settings(state);
    show_command_status(state, tr_positional("case-sensitive sort: {}",
                                             {sensitive == "true" ? "on" : "off"}));
}

void reveal_cursor_item(WorkspaceState& state) {
    const std::optional<std::string> path = hovered_path(state);
    if (!path) return say(state, "no file selected");
    reveal_in_file_manager(*path);
    say(state, "shown in the file manager");
}

// Closes one search pane per call, the first in tree order, even when another pane is active. With
// two open, the command has to run twice.
void cancel_search_pane(WorkspaceState& state) {
    for (const PanePtr& pane : state.center_shell->pane_entities_in_tree_order()) {
        if (!is_search_location(pane->location.current_location)) continue;
        // remove_active_pane takes no pane argument, so the search pane must be made active first.
        // Without this step the pane the user was in would be removed.
        state.pane_selection->set_active_pane(pane->id);
        const PaneEdit edit = state.center_shell->remove_active_pane();
        note_center_change(state, edit.change);
        // Without a tree change the pane was not removed, and the status that came with the edit
        // is shown instead.
        show_command_status(state, edit.change.tree ? tr("search pane closed") : edit.status);
        return;
    }
    say(state, "no search pane open");
}

void toggle_task_panel(WorkspaceState& state) {
    // With no tasks the flag is left as it is and the user gets a message.
    if (state.activity.tasks().empty()) return say(state, "no background tasks");
    state.activity_open = !state.activity_open;
}

void show_file_details(WorkspaceState& state) {
    if (!state.preview_panel.docked) return say(state, "preview dock unavailable");
    // Only switches the docked panel to its preview mode; the message tells the user where in it
    // to look.
    set_preview_mode(state.preview_panel, PreviewMode::Preview);
    say(state, "Details: bottom of the right preview tab");
}

void cycle_tab(WorkspaceState& state, int delta) {
    note_center_change(state, cycle_workspace_tab(*state.center_shell, delta));
}

void run_command(WorkspaceState& state, PaletteCommand command) {
    // Read once, so whichever command runs gets the moment the palette row was chosen.
    const NoteNow now = note_now();
    switch (command) {
        case 1: return close_active_tab(state);
        case 2: return go_parent(state);
        case 3:
            with_pane(state, refresh_pane);
            return say(state, "refreshed");
        case 4: return dispatch_yazi_command(state, YaziCommand::select_all);
        case 5: return with_pane(state, [](MidColumnPanel& p) { clear_selection(p); });
        case 9: return confirm_recycle_selection(state, now);
        case 11: return open_with_default_opener(state);
        case 12: return open_opener_picker(state);
        case 22: return open_opener_rules_prompt(state);
        case 59: return open_run_command_prompt(state, false);
        case 60: return open_run_command_prompt(state, true);
        case 10: return start_inline_rename(state, now);
        // The first flag chooses a symlink over a hard link, the second makes it relative: 13
        // passes false and false, 14 true and false, 37 true and true.
        case 13: return create_links(state, false, false, now);
        case 14: return create_links(state, true, false, now);
        case 15: return open_recycle_bin_overlay(state);
        case 17: return dispatch_yazi_command(state, YaziCommand::hidden_toggle);
        case 18: return flip_dirs_first(state);
        case 19: return toggle_tree_view(state);
        case 20:
            state.keymap_open = true;
            return;
        case 21: return open_settings_window(state, 0, now);
        case 25:
            // A cancelled chooser answers nothing: no output file is written.
            if (state.chooser_args.active()) state.quit_requested = true;
            return;
        case 26: return create_new_entry(state, NewEntryKind::file, now);
        case 27: return create_new_entry(state, NewEntryKind::folder, now);
        case 28: return open_bulk_rename_prompt(state, now);
        case 29: return open_search_popup(state);
        case 35: return toggle_quick_look(state);
        case 36: return confirm_empty_system_recycle_bin(state);
        case 37: return create_links(state, true, true, now);
        case 38: return open_bulk_create_prompt(state, now);
        case 39: return extract_selected_archives(state, now);
        case 40: return open_spotter(state);
        case 41: return invert_pane_selection(state);
        case 46: return follow_link_target(state);
        case 47: return reveal_cursor_item(state);
        case 48: return begin_tab_rename(state, state.center_shell->active);
        case 49: return move_active_tab(state, -1);
        case 50: return move_active_tab(state, 1);
        case 51: return cycle_tab(state, -1);
        case 52: return cycle_tab(state, 1);
        case 53: return cancel_search_pane(state);
        case 54: return find_step(state, FindDirection::next);
        case 55: return find_step(state, FindDirection::previous);
        case 56: return cycle_row_info(state);
        case 58: return flip_case_sensitive_sort(state);
        case 61: return toggle_task_panel(state);
        case 62:
            return with_pane(state, [&](MidColumnPanel& pane) {
                broadcast_refresh(state, pane.location.current_location);
            });
        case 63: return show_file_details(state);
        // The flag is `cut`: 6 stages a copy, 7 a cut.
        case 6: return stage_selection(state, false, now);
        case 7: return stage_selection(state, true, now);
        case 8: return paste_clipboard(state, now);
        case 24: return write_chooser_output(state, now);
        // The second argument is a form number of path_form_text: commands 30 to 33 give forms 0
        // to 3, while 44 and 45 give forms 4 and 5.
        case 30: return copy_path_to_clipboard(state, 0, now);
        case 31: return copy_path_to_clipboard(state, 1, now);
        case 32: return copy_path_to_clipboard(state, 2, now);
        case 33: return copy_path_to_clipboard(state, 3, now);
        case 34: return open_user_guide(state);
        case 42: return cancel_clipboard_staging(state, now);
        // The same paste as command 8, which passes false for this flag through paste_clipboard.
        case 43: return paste_from_system_clipboard(state, true, now);
        case 44: return copy_path_to_clipboard(state, 4, now);
        case 45: return copy_path_to_clipboard(state, 5, now);
        case 16: return toggle_theme_mode(state, now);
        case 57: return toggle_sort_order(state);
        case 23: state.pending_request = "remote:"; return;
        // Number 0, "New tab", has no case of its own and lands here together with any number the
        // switch does not list.
        default: return add_workspace_tab(state);
    }
}

}  // namespace

std::string next_linemode(std::string_view linemode) {
    // Spaces and case are ignored, so " Size " gives "btime". An empty value counts as "none" and
    // moves on to "size"; "all" and unknown words reach the last return, which starts the cycle
    // again.
    const std::string mode = to_lower_ascii(trim_white_space(linemode));
    if (mode.empty() || mode == "none") return "size";
    if (mode == "size") return "btime";
    if (mode == "btime") return "mtime";
    if (mode == "mtime") return "permissions";
    if (mode == "permissions") return "owner";
    if (mode == "owner") return "all";
    return "none";
}

// Closing first keeps the palette shut even when the command stops early, for instance with "no
// file selected".
void dispatch_palette_command(WorkspaceState& state, PaletteCommand command) {
    state.palette_open = false;
    run_command(state, command);
}

void run_palette_selection(WorkspaceState& state) {
    const std::vector<PaletteEntry> rows =
        filter_palette_entries(palette_catalogue(), state.palette_query);
    if (rows.empty()) return;
    // The highlight may lie past the end after the query has shortened the list: with highlight 5
    // and three rows, index 2 runs. The subtraction cannot wrap, because an empty list has already
    // returned.
    dispatch_palette_command(state, rows[std::min(state.palette_selected, rows.size() - 1)].command);
}

void run_palette_row(WorkspaceState& state, size_t index) {
    const std::vector<PaletteEntry> rows =
        filter_palette_entries(palette_catalogue(), state.palette_query);
    // A click is not clamped as Enter is: index 5 with three rows runs nothing and leaves the
    // palette open, so a stale click cannot start a different command.
    if (index < rows.size()) dispatch_palette_command(state, rows[index].command);
}

}  // namespace tovimar
