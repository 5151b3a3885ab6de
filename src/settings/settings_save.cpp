/*
 * Saves the settings and pushes them into the running window. The outcome of the save is left in
 * `settings_save_error`, empty after a success, and the apply steps run whatever it was, so a
 * failed save still takes effect in this session.
 */
#include "settings/settings_save.h"

#include "ops/icon_style.h"
#include "pane/pane_operations.h"
#include "workspace/workspace_state.h"

namespace tovimar {

bool save_workspace_settings(WorkspaceState& state) {
    const Status saved = save_app_settings(state.current_settings);
    if (saved) {
        state.settings_save_error.reset();
    } else {
        state.settings_save_error = saved.error().message;
    }
    return saved.ok();
}

void save_settings_and_apply(WorkspaceState& state) {
    (void)save_workspace_settings(state);
    (void)apply_icon_style(state.current_settings.icon_config);
    if (state.center_shell) {
        for (const PanePtr& pane : state.center_shell->pane_entities_in_tree_order())
            apply_menu_settings(*pane, state.current_settings);
    }
    // The callback is optional; without one the theme step is skipped.
    if (state.apply_theme_mode) state.apply_theme_mode(state.current_settings, state.theme_mode);
}

}  // namespace tovimar
