#include "commands/command_context.h"

namespace tovimar {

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

std::optional<std::string> hovered_path(const WorkspaceState& state) {
    const PanePtr pane = active_pane_entity(state);
    if (!pane || !pane->select.cursor) return std::nullopt;
    return pane->select.cursor->path;
}

std::vector<std::string> selected_paths(const WorkspaceState& state) {
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return {};
    std::vector<std::string> paths;
    for (const PaneItemRef& item : pane->select.selection) paths.push_back(item.path);
    if (paths.empty() && pane->select.cursor) paths.push_back(pane->select.cursor->path);
    return paths;
}

bool is_modal_input_active(const WorkspaceState& state) {
    const bool workspace_input =
        state.goto_prefix_pending || state.palette_open || state.keymap_open ||
        state.settings_open || state.remote_form_open || state.bulk_rename_open ||
        state.bulk_create_open || state.run_command_open || state.trash_open ||
        state.opener_rules_open || state.quick_look_open || state.pending_confirm.has_value() ||
        state.picker_open || state.spotter_open || state.search_popup_open ||
        state.tab_rename_target.has_value();
    if (workspace_input) return true;
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return false;
    return pane->rename.target.has_value() || pane->select.filter_mode || pane->select.find_mode;
}

void close_overlays(WorkspaceState& state) {
    state.palette_open = false;
    state.keymap_open = false;
    state.quick_look_open = false;
    state.pending_confirm.reset();
    state.picker_open = false;

    state.bulk_create_open = false;
    state.bulk_create_text.clear();
    state.run_command_open = false;
    state.run_command_text.clear();
    state.opener_rules_open = false;
    state.opener_rule_input.clear();

    if (state.settings_open) {
        state.settings_open = false;
        state.settings_page = 0;
        if (state.center_shell) {
            for (const PanePtr& pane : state.center_shell->pane_entities_in_tree_order()) {
                pane->app.settings_window_open = false;
                pane->changed();
            }
        }
    }

    state.remote_form_open = false;
    state.bulk_rename_open = false;
    state.goto_prefix_pending = false;

    state.tab_rename_target.reset();
    state.tab_rename_text.clear();
    state.spotter_open = false;
    state.search_popup_open = false;
}

}  // namespace tovimar
