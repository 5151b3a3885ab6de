#include "workspace/left_dock_steps.h"

#include "left_dock/dock_pointer.h"
#include "left_dock/dock_settings_file.h"
#include "left_dock/missing_probe.h"

namespace tovimar {

DockPanes dock_panes(const WorkspaceState& state) {
    return {*state.pane_selection, state.center_shell.get()};
}

void start_left_dock(WorkspaceState& state) {
    reload_dock_trees(state.left_dock);
    start_missing_target_probe(state.left_dock);
    refresh_active_folder(state.left_dock, dock_panes(state));
}

void poll_left_dock(WorkspaceState& state) {
    LeftDockModel& dock = state.left_dock;
    (void)reload_dock_if_settings_changed(dock);
    start_missing_target_probe(dock);
}

bool left_dock_waiting(const WorkspaceState& state) {
    return state.left_dock.probe_running || !state.left_dock.tree.loading.empty();
}

void pump_left_dock(WorkspaceState& state) {
    LeftDockModel& dock = state.left_dock;
    take_missing_probe_result(dock);
    if (take_folder_listings(dock.tree, TreeClock::now())) notify(dock);
}

void release_left_dock_pointer(WorkspaceState& state) {
    LeftDockModel& dock = state.left_dock;
    if (std::optional<DockPressAction> launch = release_dock_pointer(dock)) {
        launch_dock_shortcut(dock, dock_panes(state), launch->path, launch->is_dir);
    }
}

void reload_after_tree_add(WorkspaceState& state, bool switch_to_apps) {
    LeftDockModel& dock = state.left_dock;
    reload_dock_trees(dock);
    start_missing_target_probe(dock);
    notify(dock);
    if (switch_to_apps) {
        dock.active_tab = static_cast<uint8_t>(DockTab::Apps);
        notify(dock);
    }
}

}  // namespace tovimar
