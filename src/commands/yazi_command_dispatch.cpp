/*
 * Runs a numbered command through one switch that forwards to the navigation, file, clipboard, tab
 * and prompt functions. Work on the active pane that is done here goes through `on_pane`, which
 * does nothing without one. Commands that change the view edit `state.yazi_config` in memory and
 * then call `store_view_settings`; that order matters because the save is taken from that config.
 * The letter rows wrap the same switch, so a letter and a dispatched command end in the same code.
 */
#include "commands/yazi_command_dispatch.h"

#include "commands/command_context.h"
#include "commands/file_commands.h"
#include "commands/navigation_commands.h"
#include "commands/path_commands.h"
#include "commands/opener_commands.h"
#include "commands/run_command_commands.h"
#include "commands/search_popup_commands.h"
#include "commands/tab_commands.h"
#include "commands/workspace_commands.h"
#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "pane/command_targets.h"
#include "pane/pane_cursor.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"
#include "pane/pane_typing_modes.h"
#include "workspace/clipboard_paste.h"
#include "workspace/tab_strip_actions.h"
#include "workspace/view_settings.h"

namespace tovimar {

namespace {

// Looks up the active pane at the moment of the call and skips `fn` when there is none, so callers
// need no null check of their own.
void on_pane(WorkspaceState& state, const std::function<void(MidColumnPanel&)>& fn) {
    if (const PanePtr pane = active_pane_entity(state)) fn(*pane);
}

void say_tr(WorkspaceState& state, std::string_view key) { show_command_status(state, tr(key)); }

void open_filter(WorkspaceState& state) {
    on_pane(state, open_filter_bar);
    say_tr(state, "filter mode: type to filter, Esc clears");
}

// `sort_by` refers to the config field: the new key is in place before the settings are stored,
// and the status shows that same value. From "size" the field becomes "mtime", which then fills
// the "{}" of the message.
void cycle_sort(WorkspaceState& state) {
    std::string& sort_by = state.yazi_config.sort_by;
    sort_by = next_sort_key(sort_by);
    store_view_settings(state);
    show_command_status(state, tr_positional("sort: {}", {sort_by}));
}

}  // namespace

// Takes no setting as an argument: the caller changes `yazi_config` first, and what it holds at
// this point is what gets written.
void store_view_settings(WorkspaceState& state) {
    (void)write_yazi_overrides(state.yazi_config);
    apply_view_settings(state);
}

// Trimming and lower-casing come first, so a hand-edited " Modified " matches "modified" and gives
// "btime". "random" has no test of its own: it reaches the last line together with empty and
// unknown text, and that closes the cycle.
std::string next_sort_key(std::string_view sort_by) {
    const std::string key = to_lower_ascii(trim_white_space(sort_by));
    if (key == "alphabetical") return "natural";
    if (key == "natural") return "size";
    if (key == "size") return "mtime";
    if (key == "mtime" || key == "modified") return "btime";
    if (key == "btime" || key == "created" || key == "birth") return "extension";
    if (key == "extension" || key == "ext" || key == "type" || key == "kind") return "random";
    return "alphabetical";
}

void dispatch_yazi_command(WorkspaceState& state, YaziCommand command) {
    switch (command) {
        case YaziCommand::escape:
            close_overlays(state);
            break;
        case YaziCommand::close:
            close_active_tab(state);
            break;
        case YaziCommand::enter:
            activate_selection_or_choose(state);
            break;
        case YaziCommand::tab_create:
            add_workspace_tab(state);
            break;
        case YaziCommand::hidden_toggle:
            state.yazi_config.show_hidden = !state.yazi_config.show_hidden;
            store_view_settings(state);
            break;
        case YaziCommand::sort:
            cycle_sort(state);
            break;
        case YaziCommand::remove:
            confirm_recycle_selection(state, note_now());
            break;
        case YaziCommand::rename:
            start_inline_rename(state, note_now());
            break;
        case YaziCommand::leave:
            toolbar_up(state);
            break;
        case YaziCommand::refresh:
            toolbar_refresh(state);
            break;
        case YaziCommand::back:
            toolbar_back(state);
            break;
        case YaziCommand::forward:
            toolbar_forward(state);
            break;
        case YaziCommand::arrow_up:
            step_cursor(state, -1);
            break;
        case YaziCommand::arrow_down:
            step_cursor(state, 1);
            break;
        case YaziCommand::select_all:
            on_pane(state, select_all_entries);
            say_tr(state, "selected all");
            break;
        // Both commands open the same filter bar and show the same hint.
        case YaziCommand::filter:
        case YaziCommand::focus_filter:
            open_filter(state);
            break;
        case YaziCommand::cd:
            // Arms the prefix and shows the choices; the command itself does not navigate.
            state.goto_prefix_pending = true;
            say_tr(state, "go to \u2014 h home \u00b7 c config \u00b7 space path");
            break;
        case YaziCommand::visual: {
            // The pane callback sets `on` after the toggle, so the status reports the resulting
            // mode. With no active pane it stays false and the text is "visual mode off".
            bool on = false;
            on_pane(state, [&](MidColumnPanel& pane) {
                toggle_visual_mode(pane);
                on = pane.select.visual_mode;
            });
            say_tr(state, on ? "visual mode on" : "visual mode off");
            break;
        }
        case YaziCommand::toggle:
            on_pane(state, [](MidColumnPanel& pane) {
                // Works on the cursor entry alone; when `command_targets` gives no cursor, the
                // selection stays as it is.
                if (const std::optional<PaneItemRef> item = command_targets(pane).cursor) {
                    toggle_entry_selection(pane, *item);
                }
            });
            break;
        case YaziCommand::toggle_all_off:
            on_pane(state, [](MidColumnPanel& pane) { clear_selection(pane); });
            break;
        case YaziCommand::find_arrow:
            find_step(state, FindDirection::next);
            break;
        case YaziCommand::find_arrow_previous:
            find_step(state, FindDirection::previous);
            break;
        case YaziCommand::follow:
            follow_link_target(state);
            break;
        case YaziCommand::search:
            open_search_popup(state);
            break;
        case YaziCommand::yank:
            // `yank_cut` below takes the same path with `true`, so the two commands differ in that
            // flag only.
            stage_selection(state, false, note_now());
            break;
        case YaziCommand::yank_cut:
            stage_selection(state, true, note_now());
            break;
        case YaziCommand::paste:
            paste_clipboard(state, note_now());
            break;
        case YaziCommand::unyank:
            cancel_clipboard_staging(state, note_now());
            break;
        case YaziCommand::shell:
            open_run_command_prompt(state, false);
            break;
        case YaziCommand::shell_block:
            open_run_command_prompt(state, true);
            break;
        case YaziCommand::open:
            open_with_default_opener(state);
            break;
        case YaziCommand::open_interactive:
            open_opener_picker(state);
            break;
        // Inverts the selection, so the result depends on what was selected before, unlike
        // `select_all` and `toggle_all_off`.
        case YaziCommand::toggle_all:
            invert_pane_selection(state);
            break;
        case YaziCommand::sort_reverse:
            toggle_sort_order(state);
            break;
        // Reached by a number without an enumerator, which the fixed `uint8_t` type allows: 36 and
        // 37, which `yazi_import_command` can return, would end here and change nothing.
        default:
            break;
    }
}

// Each row pairs an action and a key with a handler that runs the command through the switch
// above, so a change to a case there also changes what the letter does.
StateHandlerRows yazi_letter_handler_rows() {
    const auto yazi = [](YaziCommand command) {
        // `command` is captured by value because the handler is called after this function has
        // returned; a reference would dangle.
        return [command](WorkspaceState& state) { dispatch_yazi_command(state, command); };
    };
    return {
        letter_handler_row(Action::WiredRemove, "d", true, yazi(YaziCommand::remove)),
        letter_handler_row(Action::WiredRename, "r", true, yazi(YaziCommand::rename)),
        letter_handler_row(Action::WiredSort, "s", true, yazi(YaziCommand::sort)),
        letter_handler_row(Action::WiredToggleHidden, ".", true, yazi(YaziCommand::hidden_toggle)),
        letter_handler_row(Action::WiredSearch, "f", true, yazi(YaziCommand::search)),
    };
}

}  // namespace tovimar
