/*
 * Carries out the tab and pane commands on the state's center shell and builds the handler rows
 * that bind actions to them. The shell makes the change and returns what changed; that goes to
 * note_center_change, and where there is something to say a status message follows. Commands that
 * alter the tabs also set workspace_save on the change. The new-tab and close-tab rows go through
 * dispatch_yazi_command instead of calling the functions here.
 */
#include "commands/tab_commands.h"

#include <array>
#include <string>

#include "commands/command_context.h"
#include "commands/navigation_commands.h"
#include "commands/yazi_command_dispatch.h"
#include "data/translation.h"
#include "pane/pane_operations.h"
#include "workspace/busy_tab_close.h"

namespace tovimar {
namespace {

using Run = std::function<void(WorkspaceState&)>;

void say_pane_edit(WorkspaceState& state, const PaneEdit& edit) {
    note_center_change(state, edit.change);
    show_command_status(state, edit.status);
}

Run switch_to(size_t n) {
    // n is captured by value because the row keeps this handler after switch_to has returned.
    return [n](WorkspaceState& state) { switch_to_tab(state, n); };
}

Run swap(int step, bool stops_when_modal) {
    return [step, stops_when_modal](WorkspaceState& state) {
        // stops_when_modal is true for the plain swap actions, so they do nothing while a modal
        // input is active; the chord actions pass false and swap regardless.
        if (stops_when_modal && is_modal_input_active(state)) return;
        swap_workspace_tab(state, step);
    };
}

Run yazi(YaziCommand command) {
    return [command](WorkspaceState& state) { dispatch_yazi_command(state, command); };
}

}  // namespace

void switch_to_tab(WorkspaceState& state, size_t n) {
    // n is unsigned, so 0 has to be turned away before n - 1 would wrap; with 3 tabs, 1 to 3 pass
    // and become indexes 0 to 2.
    if (!state.center_shell || n == 0 || n > state.center_shell->tabs.size()) return;
    CenterChange change = state.center_shell->switch_to_tab(n - 1);
    change.workspace_save = true;
    note_center_change(state, change);
    show_command_status(state, tr_named("switched to tab {n}", {{"n", std::to_string(n)}}));
}

void move_active_tab(WorkspaceState& state, int step) {
    CenterChange change = state.center_shell->swap_active_tab(step);
    // Tested before the save flag is set, so a swap that changed nothing neither notes a change
    // nor asks for a save.
    if (!change.any()) return;
    change.workspace_save = true;
    note_center_change(state, change);
}

void swap_workspace_tab(WorkspaceState& state, int step) {
    if (state.center_shell->tabs.size() < 2) return;
    move_active_tab(state, step);
    show_command_status(state,
                        tr(step > 0 ? "swapped with next tab" : "swapped with previous tab"));
}

void close_active_tab(WorkspaceState& state) {
    CenterShell& shell = *state.center_shell;
    if (shell.tab_closable(shell.active)) {
        serve_tab_close_request(state, shell.tabs[shell.active].id);
    }
    note_center_change(state, {.workspace_save = true});
}

void add_pane(WorkspaceState& state, PaneSplitCode where) {
    const PaneEdit edit = state.center_shell->split_active_pane(where);
    say_pane_edit(state, edit);
    // No id means the split added no pane; its status has already been shown, and there is nothing
    // new to focus or set up.
    if (!edit.new_pane_id) return;
    if (const PanePtr added = state.center_shell->pane_entity_by_id(*edit.new_pane_id)) {
        return_focus_to_list(*added);
    }
    for (const PanePtr& pane : state.center_shell->pane_entities_in_tree_order()) {
        apply_menu_settings(*pane, state.current_settings);
    }
}

void close_active_pane(WorkspaceState& state) {
    say_pane_edit(state, state.center_shell->remove_active_pane());
}

void equalize_panes(WorkspaceState& state) {
    say_pane_edit(state, state.center_shell->equalize_panes());
}

StateHandlerRows tab_command_handler_rows() {
    constexpr std::array kDigits{Action::SwitchTab1, Action::SwitchTab2, Action::SwitchTab3,
                                 Action::SwitchTab4, Action::SwitchTab5, Action::SwitchTab6,
                                 Action::SwitchTab7, Action::SwitchTab8, Action::SwitchTab9};
    constexpr std::array kAltDigits{
        Action::SwitchTabAlt1, Action::SwitchTabAlt2, Action::SwitchTabAlt3,
        Action::SwitchTabAlt4, Action::SwitchTabAlt5, Action::SwitchTabAlt6,
        Action::SwitchTabAlt7, Action::SwitchTabAlt8, Action::SwitchTabAlt9};
    StateHandlerRows rows;
    for (size_t i = 0; i < kDigits.size(); ++i) {
        // i runs from 0 while keys and tabs count from 1: i = 0 ties SwitchTab1 to key "1" and tab
        // 1, i = 8 ties SwitchTab9 to key "9" and tab 9.
        rows.push_back(letter_handler_row(kDigits[i], std::to_string(i + 1), false,
                                          switch_to(i + 1)));
        rows.push_back({kAltDigits[i], switch_to(i + 1)});
    }
    rows.push_back({Action::TabSwapNext, swap(1, true)});
    rows.push_back({Action::TabSwapPrev, swap(-1, true)});
    rows.push_back({Action::TabSwapNextChord, swap(1, false)});
    rows.push_back({Action::TabSwapPrevChord, swap(-1, false)});
    rows.push_back(letter_handler_row(Action::WiredNewTab, "t", true, yazi(YaziCommand::tab_create)));
    rows.push_back({Action::WiredNewTabChord, yazi(YaziCommand::tab_create)});
    rows.push_back(letter_handler_row(Action::WiredCloseTab, "q", true, yazi(YaziCommand::close)));
    rows.push_back({Action::WiredCloseTabChord, yazi(YaziCommand::close)});
    return rows;
}

}  // namespace tovimar
