#pragma once
// Ctrl+Z and Ctrl+Y: the record leaves its stack at once and its file work is queued on the
// operation worker; the pump applies the outcome.

#include "commands/state_handlers.h"
#include "ops/notifications.h"

namespace tovimar {

// A finished rename or move the user may undo: a history entry with its notification, and the
// newest undo record.
void record_undoable_operation(WorkspaceState& state, UndoAction action, NoteNow now);

// Undo (redo when `redo`) the newest record.
void undo_last_operation(WorkspaceState& state, NoteNow now);
void redo_last_operation(WorkspaceState& state, NoteNow now);

// The Undo button of the notification of `history_id` (toast card or mascot bubble).
void undo_from_notification(WorkspaceState& state, uint64_t history_id, NoteNow now);

// story::UndoEdit and story::RedoEdit.
StateHandlerRows undo_commands_handler_rows();

}  // namespace tovimar
