/*
 * Opens and closes overlays by setting flags, queries and selections in the workspace state, and
 * leaves reading folders and visit history to workers. Opening the spotter or asking for recent
 * folders only stores a pending read; `take_overlay_reads` has to be called later to bring the
 * result in. The spotter's rows are not kept but rebuilt from the source and the query whenever
 * they are needed, both for showing and for choosing.
 */
#include "commands/overlay_commands.h"

#include <algorithm>
#include <utility>

#include "commands/command_context.h"
#include "commands/navigation_commands.h"
#include "data/translation.h"
#include "data/worker_read.h"
#include "pane/pane_navigation.h"
#include "pane/pane_source.h"

namespace tovimar {
namespace {

inline constexpr size_t kRecentDirsRows = 30;

void show_recent_dirs(WorkspaceState& state, std::vector<FrecentFolder> folders) {
    if (folders.empty()) {
        show_command_status(state, tr("no visit history yet (recorded after browsing folders)"));
        open_spotter(state);
        return;
    }
    // The empty target is what tells `confirm_picker` to jump to the chosen label, so each label
    // has to be the bare path.
    ListPicker picker{.labels = {}, .title = tr("Recent/frequent dirs (z)"), .target = {}, .rules = {}};
    for (FrecentFolder& folder : folders) picker.labels.push_back(std::move(folder.path));
    state.list_picker = std::move(picker);
    state.picker_filter.clear();
    state.picker_selected = 0;
    show_command_status(state, tr("zoxide jump: up/down select - Enter jump - Esc cancel"));
}

void toggle_spotter(WorkspaceState& state) {
    // Closing is tested first and works at any time; the rename test below only stops the spotter
    // from opening over a name being edited.
    if (state.spotter_open) return close_spotter(state);
    const PanePtr pane = active_pane_entity(state);
    if ((pane && pane->rename.target) || state.tab_rename_target) return;
    open_spotter(state);
}

}  // namespace

void open_spotter(WorkspaceState& state) {
    close_overlays(state);
    state.spotter_open = true;
    state.spotter_selected = 0;
    state.spotter_query.clear();
    // Drops the rows of the folder read last time, so they cannot appear while the new read is
    // running.
    state.spotter_source.reset();
    std::string folder;
    bool show_hidden = true;
    bool folders_first = true;
    if (const PanePtr pane = active_pane_entity(state)) {
        // For a source that is not local the folder stays empty, yet the pane's view settings
        // still apply. Without a pane the initial values above are used.
        if (is_local_source(pane->location.source)) folder = pane->location.current_location;
        show_hidden = pane->view.show_hidden;
        folders_first = pane->view.folders_first;
    }
    state.spotter_listing = read_on_worker<SpotterSource>(
        "spotter-list", [folder, show_hidden, folders_first] {
            return read_spotter_source(folder, show_hidden, folders_first);
        });
}

void close_spotter(WorkspaceState& state) {
    state.spotter_open = false;
    state.spotter_selected = 0;
    state.spotter_source.reset();
    // Dropping the pending read keeps an answer for the closed spotter from being taken later.
    state.spotter_listing.reset();
}

bool take_overlay_reads(WorkspaceState& state) {
    std::optional<SpotterSource> source = take_worker_read(state.spotter_listing);
    // A result that arrives while the spotter is closed is taken and discarded.
    if (source && state.spotter_open) state.spotter_source = std::move(source);
    std::optional<std::vector<FrecentFolder>> recent = take_worker_read(state.recent_dirs_listing);
    if (recent) show_recent_dirs(state, std::move(*recent));
    // An optional that was moved from still has a value, so both tests remain correct after the
    // moves above.
    return source.has_value() || recent.has_value();
}

std::vector<SpotterCandidate> spotter_candidates(const WorkspaceState& state) {
    // An empty source that outlives the call lets `source` be a reference in both cases, without
    // copying what was read.
    static const SpotterSource kNothingRead;
    const SpotterSource& source = state.spotter_source ? *state.spotter_source : kNothingRead;
    return build_spotter_candidates(source, state.spotter_query, unix_time_now());
}

namespace {

std::optional<SpotterCandidate> chosen_spotter_row(const WorkspaceState& state) {
    std::vector<SpotterCandidate> rows = spotter_candidates(state);
    if (rows.empty()) return std::nullopt;
    // The query may have left fewer rows than the selection assumes: with 4 rows and the selection
    // at 9, row 3 is chosen.
    return std::move(rows[std::min(state.spotter_selected, rows.size() - 1)]);
}

}  // namespace

void open_spotter_selection(WorkspaceState& state) {
    // The row is copied out before `close_spotter`, which resets the selection and the source it
    // is computed from.
    const std::optional<SpotterCandidate> chosen = chosen_spotter_row(state);
    if (!chosen) return;
    close_spotter(state);
    if (const PanePtr pane = active_pane_entity(state)) {
        open_pane_entry(*pane, chosen->path, chosen->is_dir);
    }
    note_center_change(state, {.workspace_save = true});
}

void open_spotter_selection_elsewhere(WorkspaceState& state, bool new_tab) {
    const std::optional<SpotterCandidate> chosen = chosen_spotter_row(state);
    if (!chosen) return;
    close_spotter(state);
    if (!state.pane_selection) return;
    if (new_tab) {
        state.pane_selection->request_open_in_active(chosen->path);
    } else {
        state.pane_selection->request_open_in_other(chosen->path);
    }
}

void open_recent_dirs_picker(WorkspaceState& state) {
    // No picker opens yet; `take_overlay_reads` shows it once the folders have been read.
    state.recent_dirs_listing = read_on_worker<std::vector<FrecentFolder>>(
        "recent-dirs", [] { return query_frecent_folders("", kRecentDirsRows); });
}

void toggle_command_palette(WorkspaceState& state) {
    if (state.palette_open) {
        state.palette_open = false;
        return;
    }
    state.palette_open = true;
    state.palette_query.clear();
    state.palette_selected = 0;
    // Opening closes these three by name and does not go through `close_overlays`, so other
    // overlays are left as they are.
    state.keymap_open = false;
    state.remote_form_open = false;
    close_settings_window(state);
    state.palette_focus_pending = true;
}

StateHandlerRows overlay_command_handler_rows() {
    return {
        {Action::ToggleSpotter, toggle_spotter},
        letter_handler_row(Action::ZoxideJump, "z", true, open_recent_dirs_picker),
        {Action::ToggleCommandPalette, toggle_command_palette},
        {Action::ToggleTasksOverlay, [](WorkspaceState& s) { s.activity_open = !s.activity_open; }},
    };
}

}  // namespace tovimar
