#include "workspace/tab_rename.h"

#include <string>
#include <utility>

namespace tovimar {

void begin_tab_rename(WorkspaceState& state, size_t index) {
    const CenterShell& shell = *state.center_shell;
    const bool exists = index < shell.tabs.size();
    if (exists && shell.pinned.contains(shell.tabs[index].id)) return;
    state.tab_rename_target = index;
    state.tab_rename_text = exists ? shell.tabs[index].label : std::string();
}

void commit_tab_rename(WorkspaceState& state) {
    const auto index = std::exchange(state.tab_rename_target, std::nullopt);
    if (!index) return;
    const std::string text = std::exchange(state.tab_rename_text, std::string());
    note_center_change(state, state.center_shell->rename_workspace_tab(*index, text));
}

bool cancel_tab_rename(WorkspaceState& state) {
    if (!state.tab_rename_target) return false;
    state.tab_rename_target.reset();
    state.tab_rename_text.clear();
    return true;
}

}  // namespace tovimar
