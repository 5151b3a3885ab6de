#include "workspace/undo_commands.h"

#include <utility>

#include "workspace/undo_redo.h"

namespace tovimar {

namespace {

// A record whose work could not be queued goes back where it came from.
void queue_or_restore(WorkspaceState& state, bool redo, UndoRecord record, NoteNow now) {
    const Status queued = queue_undo_work(redo, record);
    if (queued) return;
    if (redo) {
        state.undo_stacks.push_redo(std::move(record));
    } else {
        state.undo_stacks.push_undo_direct(std::move(record));
    }
    state.notes.set_status_message(queued.error().message, now);
}

void run_command(WorkspaceState& state, bool redo, NoteNow now) {
    std::optional<UndoRecord> record = take_for_command(redo, state.undo_stacks, state.notes, now);
    if (record) queue_or_restore(state, redo, std::move(*record), now);
}

}  // namespace

void undo_last_operation(WorkspaceState& state, NoteNow now) { run_command(state, false, now); }

void redo_last_operation(WorkspaceState& state, NoteNow now) { run_command(state, true, now); }

void undo_from_notification(WorkspaceState& state, uint64_t history_id, NoteNow now) {
    std::optional<UndoRecord> record =
        take_for_notification_undo(history_id, state.undo_stacks, state.notes, now);
    if (record) queue_or_restore(state, false, std::move(*record), now);
}

StateHandlerRows undo_commands_handler_rows() {
    return {
        {Action::UndoEdit, [](WorkspaceState& state) { undo_last_operation(state, note_now()); }},
        {Action::RedoEdit, [](WorkspaceState& state) { redo_last_operation(state, note_now()); }},
    };
}

}  // namespace tovimar
