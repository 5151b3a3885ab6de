/*
 * Runs undo and redo from a command or a notification. A record is taken off its stack, given a
 * task with progress when it is long, and queued; if queueing fails, the record returns to the
 * stack it came from and the error shows as the status message. New operations enter through
 * `record_undoable_operation`, which links the undo entry to its history note by id.
 */
#include "workspace/undo_commands.h"

#include <utility>

#include "data/translation.h"
#include "workspace/undo_redo.h"

namespace tovimar {

namespace {

// A long undo or redo becomes a task "Undo" / "Redo" with progress and Cancel; the pump ends it.
std::optional<UndoTracking> track_as_task(WorkspaceState& state, bool redo,
                                          const UndoRecord& record) {
    const size_t items = undo_record_items(record.action);
    // A record of exactly kUndoTaskItems items still runs without a task; one more item gives it
    // one.
    if (items <= kUndoTaskItems) return std::nullopt;
    const uint64_t task_id = state.activity.begin_task(tr(redo ? "Redo" : "Undo"),
                                                       describe_undo_record(record.action), items);
    BackgroundTask* task = state.activity.find(task_id);
    // The reserved sequence number goes along with the queued work and keys the map below, which
    // leads back to the task.
    UndoTracking tracking{reserve_op_sequence(), task->cancel};
    state.tracked_ops.tasks[tracking.sequence] = task_id;
    return tracking;
}

// A record whose work could not be queued goes back where it came from.
void queue_or_restore(WorkspaceState& state, bool redo, UndoRecord record, NoteNow now) {
    const std::optional<UndoTracking> tracking = track_as_task(state, redo, record);
    // The record is passed without a move because a failure still needs it for the stack.
    const Status queued = queue_undo_work(redo, record, tracking);
    if (queued) return;
    if (tracking) {
        // Work that was not queued cannot end its task, so the task is failed here; its id is read
        // before the map entry is erased.
        const uint64_t task_id = state.tracked_ops.tasks[tracking->sequence];
        state.tracked_ops.tasks.erase(tracking->sequence);
        state.activity.fail_task(task_id, queued.error().message, state.notes, {}, now);
    }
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

void record_undoable_operation(WorkspaceState& state, UndoAction action, NoteNow now) {
    // Describes the action before it is moved into the stack; the returned id is the key
    // `undo_from_notification` works with.
    const uint64_t history_id = state.notes.record_finished_op(describe_undo_record(action), "",
                                                               true, state.activity_open, now);
    state.undo_stacks.push_undo_entry(history_id, std::move(action));
}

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
