/*
 * Implements moving, selecting, finding and opening in the active pane. The rows at the end
 * connect actions to these functions, and most of them reach the pane through `with_pane`.
 * Handlers for keys first check which overlay, prompt or rename is open, because the same key
 * means something else there; the toolbar functions skip those checks. Results go to the status
 * line.
 */
#include "commands/navigation_commands.h"

#include <string>

#include "commands/command_context.h"
#include "commands/opener_commands.h"
#include "commands/overlay_commands.h"
#include "commands/path_commands.h"
#include "commands/yazi_command_dispatch.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "pane/command_targets.h"
#include "pane/file_tree.h"
#include "pane/inline_rename.h"
#include "pane/pane_cursor.h"
#include "pane/pane_history.h"
#include "pane/pane_navigation.h"
#include "pane/pane_operations.h"
#include "pane/pane_select_ops.h"
#include "pane/pane_typing_modes.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

using Run = std::function<void(WorkspaceState&)>;

// The pane a command acts on; none only before the centre area exists.
template <typename Fn>
void with_pane(WorkspaceState& state, Fn&& fn) {
    // Without an active pane `fn` is not called and the command ends silently, so a callback must
    // not be relied on to have run.
    if (const PanePtr pane = active_pane_entity(state)) fn(*pane);
}

void say_tr(WorkspaceState& state, std::string_view key) { show_command_status(state, tr(key)); }

// Only raises a flag in the state; nothing is written at this point.
void request_session_save(WorkspaceState& state) { state.center_change.workspace_save = true; }

// The command is captured by value because the returned function is stored in a handler row and
// runs long after this call has ended.
Run yazi(YaziCommand command) {
    return [command](WorkspaceState& state) { dispatch_yazi_command(state, command); };
}

// Going back is the last choice: an open spotter, palette, key list or tab rename blocks it, and
// so does an inline rename in the pane. In filter mode the action erases from the filter instead,
// since Backspace is bound to it as well.
void nav_back(WorkspaceState& state) {
    if (state.spotter_open || state.palette_open || state.keymap_open || state.tab_rename_target) {
        return;
    }
    with_pane(state, [&](MidColumnPanel& pane) {
        if (pane.rename.target) return;
        if (pane.select.filter_mode) {
            type_into_filter(pane, "\b");
            return;
        }
        if (!go_back(pane)) say_tr(state, "no previous location");
        // Requested whether or not there was a place to go back to.
        request_session_save(state);
    });
}

void nav_forward(WorkspaceState& state) {
    if (state.spotter_open || state.palette_open || state.keymap_open) return;
    with_pane(state, [&](MidColumnPanel& pane) {
        if (!go_forward(pane)) say_tr(state, "no next location");
        request_session_save(state);
    });
}

// "h" reaches an open inline rename only while its input lacks the focus; it cancels the rename
// there rather than typing into it, so the rename is not offered the key.
void leave_dir(WorkspaceState& state) {
    // An open prompt gets the letter first; if it takes it, the folder must not change as well.
    if (route_prompt_key(state, "h")) return;
    if (state.spotter_open || state.search_popup.open) return;
    with_pane(state, [&](MidColumnPanel& pane) {
        if (pane.rename.target) {
            // The rename is checked before the overlays, so one press undoes one thing: it cancels
            // the rename, or closes the overlays, or leaves the folder.
            cancel_inline_rename(pane);
        } else if (state.palette_open || state.keymap_open || state.settings_open ||
                   state.remote_form_open || state.bulk_rename_open) {
            close_overlays(state);
        } else {
            tree_leave(pane);
        }
    });
}

// Stops at 0 because an unsigned index would wrap round below it. There is no upper limit, as the
// length of the list is not known here: the index can pass the last row, and code that reads it
// must allow for that.
void step_unbounded(size_t& index, bool next) {
    if (next) {
        ++index;
    } else if (index > 0) {
        --index;
    }
}

// The first open list takes the arrow key; the pane's cursor moves when none is open. The
// search popup holds the key: its own input moves its rows.
void arrow(WorkspaceState& state, bool next) {
    // The order of these tests is the order of precedence. With the picker and the spotter both
    // open, only the picker moves. An open key list swallows the key, so the cursor behind it
    // stays put.
    if (state.list_picker) return step_picker_selection(state, next);
    if (state.spotter_open) return step_unbounded(state.spotter_selected, next);
    if (state.search_popup.open) return;
    if (state.palette_open) return step_unbounded(state.palette_selected, next);
    if (state.keymap_open) return;
    step_cursor(state, next ? 1 : -1);
}

void extend(WorkspaceState& state, int64_t step) {
    with_pane(state, [&](MidColumnPanel& pane) { extend_selection(pane, step); });
}

void focus_find_needle(WorkspaceState& state) {
    with_pane(state, [&](MidColumnPanel& pane) { open_find(pane); });
    show_command_status(state, "find mode: type chars, Enter/n next - N prev - Esc clears");
}

// Makes a handler for one direction, so the letter row and the F3 row share the same code.
Run find(FindDirection direction) {
    return [direction](WorkspaceState& state) { find_step(state, direction); };
}

// The search popup answers "l" itself.
void enter_or_open(WorkspaceState& state) {
    // The spotter opens its own selected row. With the search popup or the key list open nothing
    // is activated, so a file hidden behind them is not opened by accident.
    if (state.spotter_open) return open_spotter_selection(state);
    if (state.search_popup.open || state.keymap_open) return;
    activate_selection_or_choose(state);
}

void refresh_if_free(WorkspaceState& state) {
    // This action has a plain row in the table, so the test for an active modal input is made
    // here.
    if (!is_modal_input_active(state)) dispatch_yazi_command(state, YaziCommand::refresh);
}

}  // namespace

void activate_selection_or_choose(WorkspaceState& state) {
    // Chooser mode comes first and returns, so the item is neither entered nor opened while the
    // program is answering as a file chooser.
    if (state.chooser_args.active()) return write_chooser_output(state, note_now());
    with_pane(state, [&](MidColumnPanel& pane) {
        // There may be no item under the cursor; then nothing happens and no status is shown.
        if (const std::optional<PaneItemRef> item = command_targets(pane).cursor) {
            activate_item(pane, *item);
        }
    });
}

void show_command_status(WorkspaceState& state, std::string_view text) {
    state.notes.set_status_message(text, note_now());
}

void step_cursor(WorkspaceState& state, int64_t step) {
    with_pane(state, [&](MidColumnPanel& pane) { move_cursor(pane, step); });
}

void find_step(WorkspaceState& state, FindDirection direction) {
    with_pane(state, [&](MidColumnPanel& pane) {
        // This picks the overload that takes a pane, so it is not a recursive call. It runs before
        // the text is checked; the check below only selects the status message.
        find_step(pane, direction);
        const std::string& text = pane.select.find_text;
        if (trim_white_space(text).empty()) {
            show_command_status(state,
                                "find: press ? for a keyword first, or filter with / then press n");
            return;
        }
        // Searching forwards for "log" reports "find next: log".
        const std::string_view word = direction == FindDirection::next ? "next" : "prev";
        show_command_status(state, "find " + std::string(word) + ": " + text);
    });
}

void follow_link_target(WorkspaceState& state) {
    const std::optional<std::string> link = hovered_path(state);
    if (!link) return say_tr(state, "no file selected");
    const Result<std::string> read = read_symlink(*link);
    if (!read) {
        return show_command_status(
            state, tr_named("not a symlink or unresolvable: {e}", {{"e", read.error().message}}));
    }
    // A relative target counts from the folder that holds the link, not from the program's working
    // directory: for a link /a/b/l that reads "../c", "/a/b" is joined with "../c". "/" stands in
    // when the link's path has no parent.
    const std::string target =
        PathRules::is_absolute(read.value())
            ? read.value()
            : PathRules::join(PathRules::parent(*link).value_or("/"), read.value());
    with_pane(state, [&](MidColumnPanel& pane) { reveal_path(pane, target); });
    // Only the last component is named: a target /a/c/notes.txt is reported as "notes.txt".
    show_command_status(
        state, tr_positional("jumped to link target: {}", {PathRules::last_component(target)}));
}

void reveal_in_active_pane(WorkspaceState& state, const std::string& path) {
    close_overlays(state);
    with_pane(state, [&](MidColumnPanel& pane) { reveal_path(pane, path); });
}

// Calls `go_back` even while a filter or rename is active, where `nav_back` would edit the filter
// or do nothing.
void toolbar_back(WorkspaceState& state) {
    with_pane(state, [&](MidColumnPanel& pane) {
        if (!go_back(pane)) say_tr(state, "no previous location");
    });
}

void toolbar_forward(WorkspaceState& state) {
    with_pane(state, [&](MidColumnPanel& pane) {
        if (!go_forward(pane)) say_tr(state, "no next location");
    });
}

void toolbar_up(WorkspaceState& state) {
    with_pane(state, [&](MidColumnPanel& pane) {
        if (!go_to_parent(pane)) say_tr(state, "already at the top folder");
    });
}

void toolbar_refresh(WorkspaceState& state) {
    with_pane(state, [&](MidColumnPanel& pane) { refresh_pane(pane); });
    say_tr(state, "refreshed");
}

// The letter passed to `letter_handler_row` matches the default key of its action, with "N" for
// "shift-n" and " " for "space", so change both together. `LeaveDir` has a plain row although its
// key is a letter, because `leave_dir` calls `route_prompt_key` itself. Some actions serve several
// keys: "down" and "j" both raise `ArrowNextFile`, so what `arrow` does applies to both.
StateHandlerRows navigation_handler_rows() {
    return {
        {Action::NavBack, nav_back},
        {Action::NavForward, nav_forward},
        {Action::LeaveDir, leave_dir},
        letter_handler_row(Action::EnterOrOpen, "l", false, enter_or_open),
        letter_handler_row(Action::ArrowNextFile, "j", false,
                           [](WorkspaceState& s) { arrow(s, true); }),
        letter_handler_row(Action::ArrowPrevFile, "k", false,
                           [](WorkspaceState& s) { arrow(s, false); }),
        {Action::ShiftArrowNextFile, [](WorkspaceState& s) { extend(s, 1); }},
        {Action::ShiftArrowPrevFile, [](WorkspaceState& s) { extend(s, -1); }},
        {Action::SelectAllFiles, yazi(YaziCommand::select_all)},
        letter_handler_row(Action::WiredSelectAll, "a", true, yazi(YaziCommand::select_all)),
        letter_handler_row(Action::WiredToggleSelect, " ", true, yazi(YaziCommand::toggle)),
        letter_handler_row(Action::WiredToggleVisual, "v", true, yazi(YaziCommand::visual)),
        letter_handler_row(Action::WiredCd, "g", true, yazi(YaziCommand::cd)),
        {Action::WiredRefresh, refresh_if_free},
        letter_handler_row(Action::FindNextMatch, "n", false, find(FindDirection::next)),
        letter_handler_row(Action::FindPrevMatch, "N", false, find(FindDirection::previous)),
        {Action::FindNextMatchF3, find(FindDirection::next)},
        {Action::FindPrevMatchF3, find(FindDirection::previous)},
        letter_handler_row(Action::FocusFindNeedle, "?", false, focus_find_needle),
        {Action::FocusPaneFilter, yazi(YaziCommand::focus_filter)},
        {Action::WiredFind, yazi(YaziCommand::filter)},
    };
}

}  // namespace tovimar
