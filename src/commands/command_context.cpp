/*
 * Finds the pane and paths that commands act on, and decides where a typed key goes while
 * something on screen is taking input. A key is offered first to the goto prefix and the open
 * dialogs, then to the active pane's find or filter, then to its inline rename, and only an
 * unclaimed key reaches the action bound to it. The overlay and modal tests read the same
 * workspace flags that this routing and `close_overlays` change.
 */
#include "commands/command_context.h"

#include <cstdint>
#include <limits>

#include "commands/dialog_keys.h"
#include "commands/run_command_commands.h"
#include "data/data_paths.h"
#include "data/typed_text.h"
#include "pane/command_targets.h"
#include "pane/inline_rename.h"
#include "pane/pane_cursor.h"
#include "pane/pane_navigation.h"
#include "workspace/remote_form.h"
#include "pane/pane_typing_modes.h"
#include "pane/path_edit.h"
#include "platform/known_folders.h"
#include "platform/xdg_base_dirs.h"
#include "workspace/tab_cycle.h"

namespace tovimar {

namespace {

// The prompts' editing rule: Backspace erases, Enter and line breaks change nothing (a line feed
// is kept where the text holds several lines), anything else appends without control characters.
void edit_prompt_text(std::string& text, std::string_view key, bool keeps_line_feed) {
    if (is_backspace_key(key)) {
        erase_last_character(text);
    } else if (key == "\n" && keeps_line_feed) {
        text += '\n';
    } else if (key != "\n" && key != "\r" && key != "Enter") {
        text += without_control_characters(key);
    }
}

void go_to_folder(MidColumnPanel& pane, const std::optional<std::string>& folder) {
    // A folder that could not be determined leaves the pane where it is.
    if (folder) navigate_pane_local(pane, *folder);
}

void run_goto_key(WorkspaceState& state, char key) {
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return;
    switch (key) {
        case 'c':
            go_to_folder(*pane, data_dir());
            break;
        case 'd':
            go_to_folder(*pane, downloads_dir());
            break;
        case 'D':
            go_to_folder(*pane, desktop_dir());
            break;
        case 'h':
            go_to_folder(*pane, home_dir());
            break;
        case 't':
            go_to_folder(*pane, temp_dir());
            break;
        case 'g':
            move_cursor(*pane, std::numeric_limits<int32_t>::min());
            break;
        case 'e':
            move_cursor(*pane, std::numeric_limits<int32_t>::max());
            break;
        case 'n':
            // `center_shell` needs no test here: `active_pane_entity` gave a pane, which it does
            // only when the shell exists.
            note_center_change(state, cycle_workspace_tab(*state.center_shell, 1));
            break;
        case 'p':
            note_center_change(state, cycle_workspace_tab(*state.center_shell, -1));
            break;
        case 'r':
            if (state.pane_selection) state.pane_selection->request_location("trash:");
            break;
        case ' ':
            begin_path_edit(*pane);
            break;
        default:
            // The digits count panes from 1 in tree order: "3" becomes index 2, which does nothing
            // when only two panes are open.
            if (key >= '1' && key <= '6') {
                const std::vector<PanePtr> panes =
                    state.center_shell->pane_entities_in_tree_order();
                const size_t n = static_cast<size_t>(key - '1');
                if (n < panes.size()) announce_active_pane(*panes[n]);
            }
            // Other keys do nothing.
            break;
    }
}

}  // namespace

// The selected id may name a pane that is no longer in the tree; the first pane in tree order then
// stands in. Callers must expect null when there is no shell or no pane.
PanePtr active_pane_entity(const WorkspaceState& state) {
    if (!state.center_shell) return nullptr;
    const CenterShell& shell = *state.center_shell;
    if (state.pane_selection) {
        if (PanePtr pane = shell.pane_entity_by_id(state.pane_selection->active_pane_id)) {
            return pane;
        }
    }
    const std::vector<PanePtr> panes = shell.pane_entities_in_tree_order();
    return panes.empty() ? nullptr : panes.front();
}

// Looks at the cursor item alone, whatever is selected.
std::optional<std::string> hovered_path(const WorkspaceState& state) {
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return std::nullopt;
    const std::optional<PaneItemRef> cursor = command_targets(*pane).cursor;
    if (!cursor) return std::nullopt;
    return cursor->path;
}

// An empty list means either no pane or no target, and callers cannot tell the two apart.
std::vector<std::string> selected_paths(const WorkspaceState& state) {
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return {};
    std::vector<std::string> paths;
    for (const PaneItemRef& item : command_targets(*pane).items()) paths.push_back(item.path);
    return paths;
}

namespace {

// Shared by both tests below, so a flag added here counts as an open overlay and as modal input
// alike.
bool modal_overlay_open(const WorkspaceState& state) {
    return state.goto_prefix_pending || state.palette_open || state.keymap_open ||
           state.settings_open || state.remote_form_open || state.bulk_rename_open ||
           state.bulk_create_open || state.run_command_open || state.trash_open ||
           state.opener_rules_open || state.quick_look_open || state.pending_confirm.has_value() ||
           state.list_picker.has_value() || state.spotter_open || state.search_popup.open;
}

}  // namespace

// A pending paste and the remote window count as overlays but not as modal input, so they do not
// hold back letter actions through `is_modal_input_active`.
bool is_overlay_open(const WorkspaceState& state) {
    return modal_overlay_open(state) || state.paste.pending.has_value() ||
           (state.remote_window && state.remote_window->window.open);
}

bool is_modal_input_active(const WorkspaceState& state) {
    // A tab rename and the pane's text modes take typing without being overlays, so they are
    // counted here and not in `is_overlay_open`.
    const bool workspace_input = modal_overlay_open(state) || state.tab_rename_target.has_value();
    if (workspace_input) return true;
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return false;
    return pane->rename.target.has_value() || pane->input.path_edit || pane->select.filter_mode ||
           pane->select.find_mode;
}

// Typed text is cleared together with its flag, so the bulk-create, run-command, opener-rule and
// tab-rename inputs do not reopen with old contents.
void close_overlays(WorkspaceState& state) {
    state.palette_open = false;
    state.keymap_open = false;
    state.quick_look_open = false;
    state.pending_confirm.reset();
    state.list_picker.reset();

    state.bulk_create_open = false;
    state.bulk_create_text.clear();
    state.run_command_open = false;
    state.run_command_text.clear();
    state.opener_rules_open = false;
    state.opener_rule_input.clear();

    close_settings_window(state);

    state.remote_form_open = false;
    if (state.remote_window) {
        state.remote_window->window.open = false;
        // The drag is ended along with the window, so that no drag state outlives it.
        float_end_drag(state.remote_window->window);
    }
    state.bulk_rename_open = false;
    state.goto_prefix_pending = false;

    state.tab_rename_target.reset();
    state.tab_rename_text.clear();
    state.spotter_open = false;
    if (state.search_popup.open) close_search_popup(state.search_popup);
}

bool route_dialog_prompt_key(WorkspaceState& state, std::string_view key) {
    if (state.goto_prefix_pending) {
        // The prefix is cleared before the key runs, so it covers exactly one key. Even an empty
        // or unknown key uses it up and counts as handled.
        state.goto_prefix_pending = false;
        if (!key.empty()) run_goto_key(state, key.front());
        return true;
    }
    if (state.bulk_create_open) {
        edit_prompt_text(state.bulk_create_text, key, true);
        return true;
    }
    if (state.run_command_open) {
        // The edit is made on a copy, so the new text reaches the state through
        // `set_run_command_text` and not behind its back.
        std::string text = state.run_command_text;
        edit_prompt_text(text, key, false);
        set_run_command_text(state, std::move(text));
        return true;
    }
    if (state.opener_rules_open) {
        edit_prompt_text(state.opener_rule_input, key, false);
        return true;
    }
    return false;
}

bool route_prompt_key(WorkspaceState& state, std::string_view key) {
    // Dialogs come first, so a pane left in find or filter mode does not receive what is typed
    // into a dialog above it.
    if (route_dialog_prompt_key(state, key)) return true;
    // Shift+Enter types a line break into a prompt alone; else the key map has it.
    if (key == "\n") return false;
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return false;
    // Find is asked before filter, so with both modes set the key goes to find alone.
    if (pane->select.find_mode) {
        type_into_find(*pane, key);
        return true;
    }
    if (pane->select.filter_mode) {
        type_into_filter(*pane, key);
        return true;
    }
    return false;
}

bool type_into_inline_rename(WorkspaceState& state, std::string_view key) {
    const PanePtr pane = active_pane_entity(state);
    if (!pane || !pane->rename.target) return false;
    // Passing the pane selects the other overload, which edits the pane's rename text, so this is
    // not a recursive call.
    type_into_inline_rename(*pane, key);
    return true;
}

StateHandlerRow letter_handler_row(Action action, std::string_view key, bool stops_when_modal,
                                   std::function<void(WorkspaceState&)> then) {
    // The key is copied into a string because the handler outlives the view passed in.
    return {action, [key = std::string(key), stops_when_modal,
                     then = std::move(then)](WorkspaceState& state) {
                // Typing wins over the bound action: the first input that takes the letter ends
                // the handler.
                if (route_prompt_key(state, key) || type_into_inline_rename(state, key)) return;
                // Reached when something modal is open that did not take the letter, such as the
                // palette; the flag decides whether the action may still run.
                if (stops_when_modal && is_modal_input_active(state)) return;
                if (then) then(state);
            }};
}

// These rows have no action of their own; they only pass their letter on. After the goto prefix
// "c" opens the data folder, "e" moves the cursor down as far as it goes and "D" opens the desktop
// folder.
StateHandlerRows command_context_handler_rows() {
    return {
        letter_handler_row(Action::WhichKeyC, "c", false),
        letter_handler_row(Action::WhichKeyE, "e", false),
        letter_handler_row(Action::WhichKeyShiftD, "D", false),
    };
}

}  // namespace tovimar
