/*
 * Turns input on the tab strip into calls on the centre shell and hands the changes they return to
 * note_center_change. Rename and drag progress lives in the workspace state, so separate presses,
 * moves and drops can work on it. Closing one tab, by button or menu, only places a request with
 * the shell and notes no change here.
 */
#include "workspace/tab_strip_actions.h"

#include <utility>

#include "workspace/tab_rename.h"

namespace tovimar {

void click_tab(WorkspaceState& state, size_t index) {
    commit_tab_rename(state);
    note_center_change(state, state.center_shell->switch_to_tab(index));
}

void press_tab(WorkspaceState& state, size_t index, int click_count) {
    // The index is none when the renamed tab is gone; that differs from each real index, so the
    // commit also runs then and clears the stale rename. A press on the renamed tab itself leaves
    // the rename running.
    if (state.tab_rename_target && tab_rename_index(state) != index) commit_tab_rename(state);
    if (click_count > 1) begin_tab_rename(state, index);
}

void add_workspace_tab(WorkspaceState& state) {
    CenterChange change = state.center_shell->new_workspace_tab();
    // Set whatever the shell reported, so that a new tab asks for a session save in each case.
    change.workspace_save = true;
    note_center_change(state, change);
}

void close_tab_button(WorkspaceState& state, size_t index) {
    state.center_shell->request_tab_close(index);
}

void drop_dragged_tab(WorkspaceState& state, size_t from) {
    // Target and source are both cleared before the move, so the drag state ends even when the
    // drop has no target.
    const auto target = std::exchange(state.tab_drop_target, std::nullopt);
    state.tab_drag_source.reset();
    if (target) note_center_change(state, state.center_shell->move_workspace_tab(from, *target));
}

bool set_tab_drop_target(WorkspaceState& state, std::optional<size_t> target) {
    // Two empty targets compare equal, so moves that stay outside the targets report a change only
    // once.
    if (state.tab_drop_target == target) return false;
    state.tab_drop_target = target;
    return true;
}

void end_tab_drag(WorkspaceState& state) {
    state.tab_drop_target.reset();
    state.tab_drag_source.reset();
}

void run_tab_menu_command(WorkspaceState& state, TabMenuCommand command, size_t target) {
    CenterShell& shell = *state.center_shell;
    switch (command) {
        case TabMenuCommand::rename:
            begin_tab_rename(state, target);
            break;
        case TabMenuCommand::toggle_pin:
            note_center_change(state, shell.toggle_tab_pin(target));
            break;
        case TabMenuCommand::duplicate:
            note_center_change(state, shell.duplicate_workspace_tab(target));
            break;
        case TabMenuCommand::close:
            shell.request_tab_close(target);
            break;
        case TabMenuCommand::close_others:
            note_center_change(state, shell.close_other_tabs(target));
            break;
        // A tint needs a value that this call does not carry; set_tab_tint_from_menu takes it.
        case TabMenuCommand::tint:
        case TabMenuCommand::separator:
            break;
    }
}

void set_tab_tint_from_menu(WorkspaceState& state, size_t target, std::optional<std::string> tint) {
    note_center_change(state, state.center_shell->set_tab_tint(target, std::move(tint)));
}

}  // namespace tovimar
