#pragma once
// The commands that make, rename, recycle, permanently delete and link items of the active pane,
// the bulk-create and bulk-rename prompts, and the Yes of the recycle and permanent-delete
// questions. Single new items, bulk creation and links are made at once; recycling, deleting
// and bulk renaming go through the operation queue. Every outcome goes to the status line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/state_handlers.h"
#include "ops/file_op.h"
#include "ops/notifications.h"
#include "workspace/confirm_answer.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// Queues `op` on the operation worker with its task; a refusal goes to the status line.
void queue_workspace_op(WorkspaceState& state, FileOp op, FileOpKind kind,
                        const std::string& title, std::string_view kind_word, uint64_t total,
                        NoteNow now);

enum class NewEntryKind : uint8_t { file = 0, folder = 1 };

// "New file.txt" or "New folder", else the first free "New file ({i}).txt" / "New folder ({i})";
// its rename opens at once.
void create_new_entry(WorkspaceState& state, NewEntryKind kind, NoteNow now);

void open_bulk_create_prompt(WorkspaceState& state, NoteNow now);
// Makes what the prompt's text asks for in the active pane's folder and closes the prompt.
void apply_bulk_create(WorkspaceState& state, NoteNow now);

void start_inline_rename(WorkspaceState& state, NoteNow now);

void open_bulk_rename_prompt(WorkspaceState& state, NoteNow now);
// Renames the selection after the template, numbered from 1 in selection order.
void apply_bulk_rename(WorkspaceState& state, NoteNow now);

// Recycles the selection, asking first while the setting says so.
void confirm_recycle_selection(WorkspaceState& state, NoteNow now);
void recycle_paths(WorkspaceState& state, std::vector<std::string> paths, NoteNow now);
void confirm_permanent_delete(WorkspaceState& state, NoteNow now);

// Yes on "recycle_ask" and "permanent_delete": they act on the paths stored when the question
// opened.
// "Don't ask again" ticked on the recycle question turns asking off and saves the settings.
void recycle_ask_yes(WorkspaceState& state, const ConfirmYes& answer);
void permanent_delete_yes(WorkspaceState& state, const ConfirmYes& answer);

// Links to the selection in the active pane's folder, each under the free name for a copy.
void create_links(WorkspaceState& state, bool symbolic, bool relative, NoteNow now);

// Delete, Shift+Delete, F2, "A" and "_".
StateHandlerRows file_command_handler_rows();

}  // namespace tovimar
