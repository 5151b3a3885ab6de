/*
 * Creates the workspace's views, timers and hooks and joins them to the controller's slots,
 * overlay host and signals. The parts needed from the start are installed in a fixed sequence;
 * those shown on request come last, either at once or after the window's first frame. The parts
 * share the one StoryWorkspace: changes go in through `update`, and `refreshed` comes back out to
 * bring views in step with the state. The workspace's inputs, overlay host and root listeners must
 * exist before this runs, since they are read from it here.
 */
#include "workspace/ui/workspace_parts.h"

#include "app/ui/update_actions.h"
#include "kit/after_first_frame.h"
#include "kit/geometry_dump.h"
#include "kit/overlay_host.h"
#include "left_dock/ui/left_dock_install.h"
#include "pane/ui/pane_view.h"
#include "preview/ui/preview_panel_view.h"
#include "preview/ui/quick_look_overlay.h"
#include "remote/ui/remote_window.h"
#include "search/ui/search_popup_view.h"
#include "settings/ui/appearance_follow.h"
#include "settings/ui/settings_window_view.h"
#include "view/ui/activity_popover.h"
#include "view/ui/bottom_dock_panel.h"
#include "view/ui/bulk_create_view.h"
#include "view/ui/bulk_rename_view.h"
#include "view/ui/chooser_banner.h"
#include "view/ui/command_palette_view.h"
#include "view/ui/confirm_overlay.h"
#include "view/ui/drag_ghost_views.h"
#include "view/ui/keymap_view.h"
#include "view/ui/paste_conflict_overlay.h"
#include "view/ui/list_picker_view.h"
#include "view/ui/mascot_view.h"
#include "view/ui/opener_rules_view.h"
#include "view/ui/shell_command_view.h"
#include "view/ui/spotter_view.h"
#include "view/ui/recycle_bin_dialog.h"
#include "view/ui/status_line.h"
#include "view/ui/title_bar.h"
#include "view/ui/toast_stack.h"
#include "view/ui/toolbar.h"
#include "view/ui/which_key_view.h"
#include "workspace/pane_event_routing.h"
#include "workspace/tab_rename.h"
#include "workspace/theme_mode.h"
#include "workspace/ui/command_run_poll.h"
#include "workspace/ui/op_pump_timers.h"
#include "workspace/ui/paste_job_polling.h"
#include "workspace/ui/recycle_bin_poll.h"
#include "workspace/ui/root_listeners.h"
#include "workspace/ui/story_workspace.h"
#include "workspace/ui/watcher_upkeep.h"

namespace tovimar {

namespace {

// The overlays and windows that show only when asked for.
void install_on_request_parts(StoryWorkspace& workspace) {
    // The OverlayKind, not the moment of the call, sets where an overlay stands in the stack,
    // which lets these be built late.
    workspace.overlays()->add(OverlayKind::recycle_bin,
                              new RecycleBinDialog(&workspace, workspace.view()));
    workspace.overlays()->add(OverlayKind::confirm,
                              new ConfirmOverlay(&workspace, workspace.view()));
    auto* quick_look = new QuickLookOverlay(&workspace, workspace.view());
    workspace.overlays()->add(OverlayKind::quick_look, quick_look);
    // The overlay is the receiver, so the connection ends when it is deleted. A refresh that ran
    // before this line does not reach `sync`.
    QObject::connect(&workspace, &StoryWorkspace::refreshed, quick_look, &QuickLookOverlay::sync);
    install_settings_window(workspace);
    install_remote_window(workspace);
    install_search_popup(workspace);
    install_command_palette(workspace);
    workspace.overlays()->add(OverlayKind::paste_conflict,
                              new PasteConflictOverlay(&workspace, workspace.view()));
    install_shell_command_view(workspace);
    install_list_picker_view(workspace);
    install_bulk_rename_view(workspace);
    install_bulk_create_view(workspace);
    install_which_key_view(workspace);
    install_spotter_view(workspace);
    install_keymap_view(workspace);
    install_opener_rules_view(workspace);
}

}  // namespace

void install_workspace_parts(StoryWorkspace& workspace, bool on_request_parts_later) {
    install_pane_views(workspace);
    install_drag_ghosts(workspace);
    auto* title_bar = new TitleBar(&workspace);
    // One of the inputs made by `make_second_inputs`; the title bar is given the shared input, so
    // it must exist by now.
    title_bar->set_rename_input(workspace.inputs().tab_rename_input);
    workspace.set_title_bar(title_bar);
    // With the workspace as context object the connection ends with it, so the captured reference
    // is not used after it is gone.
    QObject::connect(title_bar, &TitleBar::theme_toggle_requested, &workspace, [&workspace] {
        workspace.update([](WorkspaceState& s) { toggle_theme_mode(s, note_now()); });
    });
    QObject::connect(title_bar, &TitleBar::update_download_requested, &workspace,
                     [&workspace] { download_update(workspace); });
    QObject::connect(title_bar, &TitleBar::update_apply_requested, &workspace,
                     [&workspace] { install_update(workspace); });
    start_update_timers(workspace);
    install_toolbar(workspace);
    install_chooser_banner(workspace);
    follow_system_appearance(workspace);
    install_preview_panel(workspace);
    install_command_run_poll(workspace);
    workspace.set_pane_event_route([](WorkspaceState& s) { route_pane_events(s, note_now()); });
    workspace.root_listeners()->set_tab_rename_commit(commit_tab_rename);
    install_status_line(workspace);
    // The toasts come after the popover, so they are drawn over it.
    install_activity_popover(workspace);
    install_toast_stack(workspace);
    install_mascot(workspace);
    install_bottom_dock(workspace);
    start_op_pump_timers(workspace);
    // Its first cycle waits 500 ms on a timer, which leaves time for the installs below to finish
    // first.
    start_watcher_upkeep(workspace);
    start_recycle_bin_poll(workspace);
    install_left_dock(workspace);
    start_geometry_dump(&workspace);
    start_paste_job_polling(workspace);
    // By default the on-request parts are built at once and the function ends here, without the
    // extra `update` below.
    if (!on_request_parts_later) return install_on_request_parts(workspace);
    // Built after the first frame, then brought up to the state, which a key or a bus message
    // may have changed meanwhile.
    run_after_first_frame(workspace.view()->window(), [handle = QPointer<StoryWorkspace>(&workspace)] {
        // The callback runs later and is not tied to the workspace's life, so it checks a QPointer
        // where the connections above capture a reference.
        if (!handle) return;
        install_on_request_parts(*handle);
        // An empty change still asks for a refresh; the resulting `refreshed` syncs the parts just
        // connected to it.
        handle->update([](WorkspaceState&) {});
    });
}

}  // namespace tovimar
