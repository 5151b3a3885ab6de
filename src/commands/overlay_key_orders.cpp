/*
 * Decides what a single Enter or Escape acts on. Both functions are chains of checks in which the
 * first thing that is open takes the key and returns, so the order of the checks is the behaviour,
 * and moving one changes which of two open things answers. The orders differ: a pending paste
 * comes late for Enter but near the top for Escape. `take_enter` always reports the key as taken,
 * while `take_escape` returns false when nothing claims it and there is no active pane.
 */
#include "commands/overlay_key_orders.h"

#include "commands/command_context.h"
#include "commands/dialog_keys.h"
#include "commands/file_commands.h"
#include "commands/navigation_commands.h"
#include "commands/overlay_commands.h"
#include "commands/opener_commands.h"
#include "commands/palette_commands.h"
#include "commands/run_command_commands.h"
#include "commands/search_popup_commands.h"
#include "data/translation.h"
#include "pane/inline_rename.h"
#include "pane/pane_select_ops.h"
#include "pane/path_edit.h"
#include "pane/pane_typing_modes.h"
#include "workspace/clipboard_paste.h"
#include "workspace/companion_commands.h"
#include "workspace/confirm_answer.h"
#include "workspace/tab_rename.h"

namespace tovimar {
namespace {

void say(WorkspaceState& state, std::string_view key, NoteNow now) {
    state.notes.set_status_message(tr(key), now);
}

}  // namespace

bool take_enter(WorkspaceState& state, NoteNow now) {
    // The path bar is asked before any overlay, so Enter submits the path being typed even if
    // something else is open.
    if (const PanePtr pane = active_pane_entity(state); pane && pane->input.path_edit) {
        submit_path_bar(*pane);
        return true;
    }
    if (state.spotter_open) {
        open_spotter_selection(state);
        return true;
    }
    if (state.search_popup.open) {
        open_search_popup_selection(state);
        return true;
    }
    if (state.palette_open) {
        run_palette_selection(state);
        return true;
    }
    // The keymap has nothing to confirm, but it still takes the key so that nothing behind it
    // acts.
    if (state.keymap_open) return true;
    if (state.tab_rename_target) {
        commit_tab_rename(state);
        return true;
    }
    if (state.bulk_rename_open) {
        apply_bulk_rename(state, now);
        return true;
    }
    // Answers and reports in one call: true means a confirmation used the key, false lets the
    // chain go on.
    if (confirm_take_yes(state, now)) return true;
    if (state.list_picker) {
        confirm_picker(state);
        return true;
    }
    if (state.bulk_create_open) {
        apply_bulk_create(state, now);
        return true;
    }
    if (state.run_command_open) {
        submit_run_command(state);
        return true;
    }
    if (state.opener_rules_open) {
        add_opener_rule(state);
        return true;
    }
    if (state.paste.pending) {
        resolve_paste_conflicts(state, now);
        return true;
    }
    // No dialog's Enter ever reaches the files behind it.
    if (is_overlay_open(state)) return true;
    const PanePtr pane = active_pane_entity(state);
    if (pane && pane->select.filter_mode) {
        // Only the typing ends here. The filter text is left in place, and a later Escape can
        // still clear it.
        pane->select.filter_mode = false;
        pane->changed();
        return true;
    }
    if (pane && pane->select.find_mode) {
        // Typing ends before the step to the next match, and this branch leaves the search text
        // alone for Escape to clear.
        pane->select.find_mode = false;
        find_step(state, FindDirection::next);
        say(state, "find next", now);
        return true;
    }
    if (pane && pane->rename.target) {
        commit_inline_rename(*pane);
        return true;
    }
    activate_selection_or_choose(state);
    return true;
}

bool take_escape(WorkspaceState& state, NoteNow now) {
    // A half-typed prefix is dropped on its own, so this Escape closes nothing else.
    if (state.goto_prefix_pending) {
        state.goto_prefix_pending = false;
        return true;
    }
    if (state.search_popup.open) {
        close_search_popup(state.search_popup);
        return true;
    }
    if (state.paste.pending) {
        cancel_pending_paste(state);
        return true;
    }
    // With a dialog shown Esc cancels it before anything of the panes or the mascot.
    const bool dialog = is_overlay_open(state);
    if (!dialog && companion_escape(state, now)) return true;
    // With a dialog shown the pane is deliberately null. Every `pane &&` test below then fails,
    // and a path edit, rename, search, filter or visual mode behind the dialog survives this
    // Escape.
    const PanePtr pane = dialog ? nullptr : active_pane_entity(state);
    if (pane && pane->input.path_edit) {
        cancel_path_edit(*pane);
        return true;
    }
    if (state.spotter_open) {
        close_spotter(state);
        return true;
    }
    // Cancels and reports in one call, so no separate test for a tab rename is needed.
    if (cancel_tab_rename(state)) return true;
    if (pane && pane->rename.target) {
        cancel_inline_rename(*pane);
        return true;
    }
    if (state.quick_look_open) {
        state.quick_look_open = false;
        return true;
    }
    if (confirm_take_escape(state, now)) return true;
    if (state.list_picker) {
        // The filter text stays behind, which does no harm because opening a picker clears it.
        state.list_picker.reset();
        return true;
    }
    if (state.bulk_create_open) {
        state.bulk_create_open = false;
        state.bulk_create_text.clear();
        say(state, "bulk create cancelled", now);
        return true;
    }
    if (state.run_command_open) {
        state.run_command_open = false;
        state.run_command_text.clear();
        say(state, "command input cancelled", now);
        return true;
    }
    if (state.opener_rules_open) {
        state.opener_rules_open = false;
        state.opener_rule_input.clear();
        say(state, "rule editor closed", now);
        return true;
    }
    // Search, filter and visual mode are undone in this order, at most one per press. Testing the
    // text as well as the mode matters because Enter ends the typing but keeps the text, which
    // Escape must still find.
    if (pane && (pane->select.find_mode || !pane->select.find_text.empty())) {
        close_find(*pane);
        say(state, "find cleared", now);
        return true;
    }
    if (pane && (pane->select.filter_mode || !pane->select.filter_text.empty())) {
        clear_pane_filter(*pane);
        say(state, "filter cleared", now);
        return true;
    }
    if (pane && pane->select.visual_mode) {
        leave_modes(*pane);
        say(state, "exited visual mode", now);
        return true;
    }
    // Takes the dialogs that have no branch of their own above. The activity popover is tested
    // separately, so it closes here even when no dialog is shown.
    if (dialog || state.activity_open) {
        close_overlays(state);
        state.activity_open = false;
        state.trash_open = false;
        return true;
    }
    // A chooser that is cancelled answers nothing: no output file is written.
    if (state.chooser_args.active()) {
        state.quit_requested = true;
        return true;
    }
    // The last resort is to clear the selection. The key counts as taken whenever a pane is
    // active, even if nothing was selected.
    if (const PanePtr active = active_pane_entity(state)) {
        clear_selection(*active, SelectionClear::escape);
        return true;
    }
    return false;
}

// These rows drop the returned bool, so whoever runs them cannot tell whether the key was used; a
// caller that needs to know has to call `take_enter` or `take_escape` directly.
StateHandlerRows overlay_key_rows() {
    return {
        {Action::OpenSelected, [](WorkspaceState& s) { take_enter(s, note_now()); }},
        {Action::EscapeOverlay, [](WorkspaceState& s) { take_escape(s, note_now()); }},
    };
}

}  // namespace tovimar
