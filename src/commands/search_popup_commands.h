#pragma once
// The search popup's commands: opening and closing it, a changed query, the answer of its search
// task (one task at a time; edits made meanwhile fold into one re-run), the scope, filter and sort
// chips, and its keys. The task's thread is started here; the view takes its answer with
// `take_search_popup_result` when the task wakes it.

#include <string>

#include "commands/state_handlers.h"
#include "search/search_popup.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// Every other overlay closes; the popup opens empty on the first scope, filter and sort, with the
// active pane's drive and (for a local folder) its folder; the indexer is woken.
void open_search_popup(WorkspaceState& state);

// The input now holds `text`.
void on_search_query_changed(WorkspaceState& state, std::string text);

// Takes the running task's answer, if it has come; true when the popup changed.
bool take_search_popup_result(WorkspaceState& state);

// Chip clicks; a scope chip searches again. Each returns the selection to the first row.
void set_search_scope_mode(WorkspaceState& state, SearchScopeMode mode);
void set_search_filter(WorkspaceState& state, uint8_t filter);
// The sort, or result order when `sort` is the current one.
void toggle_search_sort(WorkspaceState& state, uint8_t sort);

enum class SearchPopupEnter { reveal, open, new_tab, other_pane };

// Enter on the list: with a visible row, the popup closes and the chosen hit is revealed in the
// active pane (plain), opened in it (Alt), asked for in a new tab (Ctrl) or in the other pane
// (Shift). Without one nothing happens and the popup stays.
void enter_search_popup(WorkspaceState& state, SearchPopupEnter how);

// Enter through `story::OpenSelected` and a double click: the chosen hit opens in the active pane.
void open_search_popup_selection(WorkspaceState& state);

// Ctrl+F ("f" opens it through the Yazi command search).
StateHandlerRows search_popup_handler_rows();

}  // namespace tovimar
