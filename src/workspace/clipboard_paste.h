#pragma once
// Paste into the active pane: the items come from this program's staging or the system
// clipboard; name clashes hold the paste for the conflict dialog; the copy or move runs on the
// worker "shell-paste" and its outcome reaches the status line, the task row and the panes.

#include <string>
#include <vector>

#include "ops/notifications.h"
#include "pane/pane_selection.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// Takes the stagings or the clipboard's file list and pastes into the active pane's folder;
// `force` replaces clashing items without asking.
void paste_from_system_clipboard(WorkspaceState& state, bool force, NoteNow now);

// Drops every staging; the system clipboard keeps what it holds.
void cancel_clipboard_staging(WorkspaceState& state, NoteNow now);

// The conflict check: clashes without `force` store the paste as pending for the dialog;
// otherwise it starts (Replace when forced, else Keep both).
void check_paste_conflicts(WorkspaceState& state, PendingPaste paste, bool move, bool force,
                           NoteNow now);

// Starts the worker; a move clears the clipboard staging (a cut is pasted once).
void start_paste_job(WorkspaceState& state, bool move, std::vector<std::string> sources,
                     std::string destination, PasteConflictChoice choice, NoteNow now);

// Extracts the staged inner paths of the archive into the destination on "archive-extract";
// once all arrived the archive staging is dropped ("extracted {n} files"), else it stays and the
// failures are said.
void start_archive_paste(WorkspaceState& state, std::string archive,
                         std::vector<std::string> staged, std::string destination,
                         PasteConflictChoice choice, NoteNow now);

// The dialog's apply: unticked names leave the paste; with apply-all off only the first
// conflict is decided now and the dialog comes back for the rest.
void resolve_paste_conflicts(WorkspaceState& state, NoteNow now);
void cancel_pending_paste(WorkspaceState& state);

// Items dropped on a pane: through the conflict check like a paste; without clashes copied or
// moved on "shell-copy" / "shell-move", answered with "{kind_label} done" or the failure.
void drop_items_on_pane(WorkspaceState& state, const std::string& pane_id, const PaneDrop& drop,
                        NoteNow now);

// Takes what the workers sent; true while jobs are still running.
bool poll_paste_jobs(WorkspaceState& state, NoteNow now);

}  // namespace tovimar
