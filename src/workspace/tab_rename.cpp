/*
 * Keeps a running rename as a tab id and a text in the workspace state: begin fills both, commit
 * takes them out and cancel clears them. The index is looked up from the id each time it is
 * needed, never stored.
 */
#include "workspace/tab_rename.h"

#include <string>
#include <utility>

#include "data/translation.h"

namespace tovimar {

void begin_tab_rename(WorkspaceState& state, size_t index) {
    const CenterShell& shell = *state.center_shell;
    if (index >= shell.tabs.size()) return;
    const WorkspaceTab& tab = shell.tabs[index];
    if (shell.pinned.contains(tab.id)) return;
    state.tab_rename_target = tab.id;
    state.tab_rename_text = tab.label;
}

void commit_tab_rename(WorkspaceState& state) {
    // Taking the target out first ends the rename on each path below, also when the tab is gone or
    // pinned; a second commit finds none and returns.
    const auto tab_id = std::exchange(state.tab_rename_target, std::nullopt);
    if (!tab_id) return;
    const std::string text = std::exchange(state.tab_rename_text, std::string());
    CenterShell& shell = *state.center_shell;
    const std::optional<size_t> index = shell.tab_index_of(*tab_id);
    if (!index) {
        state.notes.set_status_message(tr("item no longer exists"), note_now());
        return;
    }
    // Begin refuses pinned tabs too, but the pin may have been set while the input was open.
    if (shell.pinned.contains(*tab_id)) return;
    note_center_change(state, shell.rename_workspace_tab(*index, text));
}

bool cancel_tab_rename(WorkspaceState& state) {
    if (!state.tab_rename_target) return false;
    state.tab_rename_target.reset();
    state.tab_rename_text.clear();
    return true;
}

std::optional<size_t> tab_rename_index(const WorkspaceState& state) {
    if (!state.tab_rename_target || !state.center_shell) return std::nullopt;
    return state.center_shell->tab_index_of(*state.tab_rename_target);
}

}  // namespace tovimar
