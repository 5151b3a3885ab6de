/*
 * Opens and closes quick look and steers the docked preview panel. Each command checks what it
 * needs first, a cursor item or a docked panel, and otherwise leaves the state alone and says why
 * on the status line.
 */
#include "commands/preview_commands.h"

#include "commands/command_context.h"
#include "commands/navigation_commands.h"
#include "data/translation.h"

namespace tovimar {

void toggle_quick_look(WorkspaceState& state) {
    // Closing comes before the pane check, so quick look can be closed even when no pane or cursor
    // item is left.
    if (state.quick_look_open) {
        state.quick_look_open = false;
        show_command_status(state, tr("quick look closed"));
        return;
    }
    const PanePtr pane = active_pane_entity(state);
    if (!pane || !pane->select.cursor) {
        show_command_status(state, tr("no file selected"));
        return;
    }
    state.quick_look_open = true;
    // The view is opened before the extraction starts to fill the same `quick_look` state.
    open_quick_look(state.quick_look);
    start_quick_look_extract(state.quick_look, *pane);
    show_command_status(state, tr("quick look - Esc closes"));
}

void preview_page_step(WorkspaceState& state, bool next) {
    if (!state.preview_panel.docked) {
        show_command_status(state, tr("preview panel unavailable"));
        return;
    }
    if (next) {
        preview_step_forward(state.preview_panel);
    } else {
        preview_step_back(state.preview_panel);
    }
    show_command_status(state, tr(next ? "preview: next page/frame" : "preview: prev page/frame"));
}

void show_disk_usage_panel(WorkspaceState& state) {
    if (!state.preview_panel.docked) {
        show_command_status(state, tr("preview dock unavailable"));
        return;
    }
    // toggle_dock would close a dock that is already open, so it is called only when the right one
    // is closed.
    if (!state.dock_layout.is_open(DockPlacement::right)) {
        toggle_dock(state.dock_layout, DockPlacement::right);
    }
    set_preview_mode(state.preview_panel, PreviewMode::DiskUsage);
    show_command_status(state, tr("Disk usage: right panel"));
}

StateHandlerRows preview_command_rows() {
    return {
        {Action::ToggleQuickLook, toggle_quick_look},
        {Action::PreviewPageNext, [](WorkspaceState& s) { preview_page_step(s, true); }},
        {Action::PreviewPagePrev, [](WorkspaceState& s) { preview_page_step(s, false); }},
    };
}

}  // namespace tovimar
