#include "commands/search_popup_commands.h"

#include "commands/command_context.h"
#include "data/app_log.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "pane/pane_navigation.h"
#include "pane/pane_source.h"
#include "search/search_popup_query.h"

namespace tovimar {
namespace {

void start_task(SearchPopupState& popup, const std::string& query) {
    popup.task_query = query;
    popup.task_scope = search_scope(popup);
    popup.task_generation = popup.generation;
    popup.task = start_search_popup_query(query, popup.task_scope, popup.search, popup.wake);
}

void end_task(SearchPopupState& popup) {
    popup.task_running = false;
    popup.searching = false;
}

// Hits are local paths: a pane showing a remote, archive or search source leaves it first.
PanePtr local_active_pane(WorkspaceState& state) {
    const PanePtr pane = active_pane_entity(state);
    if (pane && !is_local_source(pane->location.source)) reset_source_to_local(*pane);
    return pane;
}

}  // namespace

void open_search_popup(WorkspaceState& state) {
    close_overlays(state);
    SearchPopupState& popup = state.search_popup;
    popup.open = true;
    popup.selected = 0;
    popup.scope_mode = SearchScopeMode::all_drives;
    popup.filter = 0;
    popup.sort = 0;
    popup.drive.clear();
    popup.folder.reset();
    popup.drive_roots.clear();
    if (const PanePtr pane = active_pane_entity(state)) {
        popup.drive = pane->location.root_label;
        popup.drive_roots = pane->location.drive_roots;
        if (is_local_source(pane->location.source)) popup.folder = pane->location.current_location;
    }
    popup.rows.clear();
    popup.source_label.reset();
    popup.task.reset();
    end_task(popup);
    popup.generation += 1;
    popup.query.clear();
    popup.focus_pending = true;
    append_key_log("== open_search_pop ==");
    if (popup.prewarm) popup.prewarm();
}

void on_search_query_changed(WorkspaceState& state, std::string text) {
    SearchPopupState& popup = state.search_popup;
    if (!popup.open) return;
    popup.query = std::move(text);
    if (trim_white_space(popup.query).empty()) {
        popup.rows.clear();
        popup.searching = false;
        popup.source_label.reset();
        return;
    }
    popup.searching = true;
    if (popup.task_running) return;
    append_key_log("== pop kick q=" + quoted_for_log(trim_white_space(popup.query)) + " ==");
    popup.task_running = true;
    start_task(popup, popup.query);
}

bool take_search_popup_result(WorkspaceState& state) {
    SearchPopupState& popup = state.search_popup;
    if (!popup.task) return false;
    std::variant<SearchPopupOutcome, ChannelState> got = popup.task->try_recv();
    if (std::holds_alternative<ChannelState>(got) &&
        std::get<ChannelState>(got) == ChannelState::Empty) {
        return false;
    }
    popup.task.reset();
    if (!popup.open || popup.task_generation != popup.generation) return false;
    Result<SearchPopupFound> found = Error{tr("search thread interrupted")};
    if (auto* outcome = std::get_if<SearchPopupOutcome>(&got)) found = std::move(outcome->found);

    const std::string_view current = trim_white_space(popup.query);
    const bool moved_on = current != trim_white_space(popup.task_query) ||
                          search_scope(popup) != popup.task_scope;
    if (moved_on && !current.empty()) {
        start_task(popup, popup.query);
        return true;
    }
    if (!moved_on) {
        if (found) {
            popup.rows = std::move(found.value().rows);
            popup.source_label = std::move(found.value().label);
            popup.selected = 0;
        } else {
            popup.rows.clear();
            popup.source_label = tr_named("failed: {e}", {{"e", found.error().message}});
        }
    }
    end_task(popup);
    return true;
}

void set_search_scope_mode(WorkspaceState& state, SearchScopeMode mode) {
    SearchPopupState& popup = state.search_popup;
    if (popup.scope_mode == mode) return;
    popup.scope_mode = mode;
    popup.selected = 0;
    on_search_query_changed(state, popup.query);
}

void set_search_filter(WorkspaceState& state, uint8_t filter) {
    state.search_popup.filter = filter;
    state.search_popup.selected = 0;
}

void toggle_search_sort(WorkspaceState& state, uint8_t sort) {
    SearchPopupState& popup = state.search_popup;
    popup.sort = popup.sort == sort ? 0 : sort;
    popup.selected = 0;
}

void enter_search_popup(WorkspaceState& state, SearchPopupEnter how) {
    const std::optional<SearchPopupRow> chosen = chosen_search_popup_row(state.search_popup);
    if (!chosen) return;
    close_search_popup(state.search_popup);
    switch (how) {
        case SearchPopupEnter::new_tab:
            state.pane_selection->request_open_in_active(chosen->path);
            return;
        case SearchPopupEnter::other_pane:
            state.pane_selection->request_open_in_other(chosen->path);
            return;
        case SearchPopupEnter::open:
            if (const PanePtr pane = local_active_pane(state)) {
                open_pane_entry(*pane, chosen->path, chosen->is_dir);
            }
            break;
        case SearchPopupEnter::reveal:
            if (const PanePtr pane = local_active_pane(state)) navigate_pane(*pane, chosen->path);
            break;
    }
    note_center_change(state, {.workspace_save = true});
}

void open_search_popup_selection(WorkspaceState& state) {
    enter_search_popup(state, SearchPopupEnter::open);
}

StateHandlerRows search_popup_handler_rows() { return {{Action::FocusFind, open_search_popup}}; }

}  // namespace tovimar
