#pragma once
// What the workspace holds, grouped as the window uses it. Everything the window shows is read
// from here; only the workspace controller changes it. The pane model and the centre area are
// shared handles because panes and views hold them too.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dds_listener.h"
#include "app/start_args.h"
#include "data/app_settings.h"
#include "data/channel.h"
#include "data/yazi_config.h"
#include "left_dock/left_dock_model.h"
#include "platform/clipboard.h"
#include "ops/background_tasks.h"
#include "ops/notifications.h"
#include "pane/pane_hooks.h"
#include "pane/pane_selection.h"
#include "preview/preview_panel.h"
#include "preview/quick_look.h"
#include "search/search_popup.h"
#include "settings/menu_row_drag.h"
#include "view/model/companion_state.h"
#include "view/model/update_state.h"
#include "workspace/appearance_port.h"
#include "workspace/bus_orders.h"
#include "workspace/center_session.h"
#include "workspace/center_shell.h"
#include "workspace/command_runs.h"
#include "workspace/dock_layout.h"
#include "workspace/list_picker.h"
#include "workspace/op_pump.h"
#include "workspace/overlay_moves.h"
#include "workspace/paste_staging.h"
#include "workspace/pending_confirm.h"
#include "workspace/recycle_bin_lists.h"
#include "workspace/spotter_candidates.h"
#include "workspace/undo_stacks.h"

namespace tovimar {

struct RemoteWindowState;

inline constexpr std::string_view kDefaultBulkRenameTemplate = "{stem}_{i}.{ext}";

struct WorkspaceState {
    // ---- views and models ----
    std::shared_ptr<PaneSelection> pane_selection;
    std::shared_ptr<CenterShell> center_shell;
    CenterChange center_change;  // what handlers changed in the centre this turn
    DockLayout dock_layout;
    PreviewPanel preview_panel;
    std::shared_ptr<DdsListener> dds_listener;  // none when no bus port could be bound
    // What panes and commands reach the controller through: archive jobs and folder prompts.
    std::shared_ptr<PaneWorkspaceLink> pane_link;

    // ---- configuration ----
    AppSettings current_settings;
    YaziConfig yazi_config;
    std::string theme_mode = "dark";  // "dark" or "light", the mode applied
    // Hands a mode to the widget kit and the palette, rewriting the settings' chrome colours;
    // none where no window is themed (tests).
    std::function<void(AppSettings&, const std::string& mode)> apply_theme_mode;
    AppearancePort appearance;
    ChooserArgs chooser_args;

    // ---- operation state; `notes` also holds the status line's text ----
    ActivityList activity;
    Notifications notes;
    UndoStacks undo_stacks;
    TrackedOps tracked_ops;
    bool toast_timer_running = false;
    BusEchoFilter bus_echo;

    LeftDockModel left_dock;
    // ---- copy, cut and paste ----
    ClipboardPort clipboard;  // the system clipboard; tests put their own in
    PasteStagings paste;
    PasteJobs paste_jobs;

    // ---- the window frame ----
    std::optional<std::string> pending_request;  // taken by the next refresh
    bool quit_requested = false;  // the next refresh closes the window as the user would
    bool quit_after_tasks = false;  // quitting was decided: close once the running tasks ended
    bool quit_confirmed = false;    // the window's close needs no question any more
    // The restart `set_run_as_admin` asked for (true: elevated), started by the next refresh.
    std::optional<bool> restart_requested;
    std::string shown_title;
    uint8_t width_class = 0;
    bool toolbar_wide = true;
    bool bottom_dock_toggle_deferred = false;  // runs in the next refresh, after the current event
    WorkspaceSessionSaves session_saves;

    // ---- overlays and prompts ----
    OverlayMoves overlay_moves;
    // tab strip
    std::optional<uint64_t> tab_rename_target;  // the id of the tab being renamed
    std::string tab_rename_text;
    std::optional<size_t> tab_drag_source;
    std::optional<size_t> tab_drop_target;
    // activity popover
    bool activity_open = false;
    uint8_t activity_tab = 0;
    // Recycle Bin and app trash
    bool trash_open = false;
    uint8_t trash_tab = 0;  // 0 the system trash, 1 the program's own
    std::vector<std::string> trash_selection;  // ticked keys "s:{bin path}", "a:{folder name}"
    std::string trash_filter;
    RecycleBinLists recycle_bin;
    // go-to layer
    bool goto_prefix_pending = false;
    // spotter
    bool spotter_open = false;
    size_t spotter_selected = 0;
    std::string spotter_query;
    std::optional<SpotterSource> spotter_source;  // read on a worker when the spotter opens
    std::shared_ptr<Channel<SpotterSource>> spotter_listing;
    // command palette
    bool palette_open = false;
    bool palette_focus_pending = false;
    std::string palette_query;
    size_t palette_selected = 0;
    // keymap overlay
    bool keymap_open = false;
    uint8_t keymap_group = 0;
    uint8_t keymap_scope = 0;
    // bulk rename
    bool bulk_rename_open = false;
    std::string bulk_rename_template{kDefaultBulkRenameTemplate};
    // confirmation
    std::optional<PendingConfirm> pending_confirm;
    std::vector<std::string> confirm_targets;  // the paths stored when the question opened
    std::optional<RemoteDeletion> confirm_remote;  // the question names items of a remote host
    bool purge_acknowledged = false;
    bool confirm_dont_ask = false;
    // list picker ("Open with" and the recent-folders jump)
    std::optional<ListPicker> list_picker;
    std::shared_ptr<Channel<std::vector<FrecentFolder>>> recent_dirs_listing;  // "z" reading
    std::string picker_filter;
    size_t picker_selected = 0;
    bool picker_always_use = false;
    // shell command prompt
    bool run_command_open = false;
    bool run_command_block = false;
    bool run_command_focus_pending = false;
    std::string run_command_text;
    std::vector<std::string> run_command_history;
    std::vector<std::string> run_command_completions;  // program names for the first word
    CommandRuns command_runs;  // what started commands and the configuration reload send back
    // bulk create
    bool bulk_create_open = false;
    bool bulk_create_folders = false;
    std::string bulk_create_text;
    // opener rules
    bool opener_rules_open = false;
    std::string opener_rule_input;
    // remote-connect form: open flag here, the window's form, listing and drag behind the handle
    bool remote_form_open = false;
    std::shared_ptr<RemoteWindowState> remote_window;
    // quick look and the search popup
    bool quick_look_open = false;
    SearchPopupState search_popup;
    QuickLookState quick_look;

    // ---- self-update ----
    UpdateState update_state;
    bool update_check_running = false;
    std::string update_status;  // the update's own status text (title bar, About page)
    uint64_t update_task = 0;   // the one current update task; polls of older ones stop

    // ---- settings window ----
    uint8_t settings_page = 0;
    bool settings_open = false;
    bool settings_closing = false;               // for 150 ms after a close began
    std::optional<MonoTime> settings_opened_at;  // outside clicks just after opening are ignored
    std::string settings_search;  // filters the navigation rows only
    // The last settings save's error, shown in the window's footer until a save succeeds.
    std::optional<std::string> settings_save_error;
    // Texts typed into settings controls that were refused, by control name, until a good one.
    std::map<std::string, std::string, std::less<>> settings_field_errors;
    bool token_editor_open = false;
    std::optional<std::string> token_picker;  // the palette token whose colour picker is open
    std::optional<MenuRowDrag> menu_row_drag;

    // ---- the mascot ----
    CompanionState companion;

    // ---- floating windows: where the user left them ----
    std::optional<FloatGeom> settings_geometry;
    std::optional<FloatGeom> remote_geometry;
};

// The settings and remote windows' geometry into the settings, saved; when either window closes.
void remember_float_geometry(WorkspaceState& state);

// The bottom-dock toggle, after the current event.
inline void defer_layout_change(WorkspaceState& state) { state.bottom_dock_toggle_deferred = true; }

// Handlers that change the centre area note it here; the refresh redraws it and schedules the
// session saves the change asks for.
void note_center_change(WorkspaceState& state, const CenterChange& change);

// The status line's text.
inline const std::string& status_message(const WorkspaceState& state) {
    return state.notes.status_message();
}

}  // namespace tovimar
