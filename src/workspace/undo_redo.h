#pragma once
// Undo and redo in two halves: `perform_*` does the file work and runs on the operation worker,
// in order with the other operations; `apply_undo_outcome` updates the stacks, the history, the
// status and says where the active pane's cursor goes, on the UI thread.
// Nothing is ever replaced: a taken name counts as a failed item.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ops/notifications.h"
#include "ops/op_queue.h"
#include "platform/result.h"
#include "workspace/undo_stacks.h"

namespace tovimar {

// A long undo or redo shows as a task: its worker reports progress under `sequence` (as a
// queued operation does) and stops before its next item once `cancel` is set.
struct UndoTracking {
    uint64_t sequence = 0;
    CancelFlag cancel;
};

struct UndoOutcome {
    bool redo = false;
    UndoRecord record;                    // the record as it left its stack
    std::optional<UndoRecord> succeeded;  // the part done: onto the other stack
    std::optional<UndoRecord> unfinished;  // what failed in an undo, or was not reached before a
                                           // cancel: back onto its own stack to be tried again
    size_t ok = 0;                        // items that succeeded
    std::string errors;                   // "; "-joined failure texts, empty when all went well
    bool cancelled = false;
    std::optional<uint64_t> tracked_sequence;  // the task's, when it ran as one
};

// More items than this make an undo or redo a task with progress and Cancel.
inline constexpr size_t kUndoTaskItems = 40;
size_t undo_record_items(const UndoAction& action);

// The record a Ctrl+Z (Ctrl+Y when `redo`) works on, taken off its stack; with an empty stack the
// status says "nothing to undo" ("nothing to redo").
std::optional<UndoRecord> take_for_command(bool redo, UndoStacks& stacks, Notifications& notes,
                                           NoteNow now);

// A notification's Undo acts only while the newest undo record is its own.
bool notification_undo_available(const UndoStacks& stacks, uint64_t history_id);
// The record the Undo button of `history_id` works on; otherwise the status says "only the most
// recent operation can be undone".
std::optional<UndoRecord> take_for_notification_undo(uint64_t history_id, UndoStacks& stacks,
                                                     Notifications& notes, NoteNow now);

UndoOutcome perform_undo(UndoRecord record, const UndoTracking* tracking = nullptr);
UndoOutcome perform_redo(UndoRecord record, const UndoTracking* tracking = nullptr);

// Runs perform_undo (perform_redo when `redo`) on the operation worker after everything queued
// before it; its outcome waits for take_undo_outcomes.
Status queue_undo_work(bool redo, UndoRecord record, std::optional<UndoTracking> tracking = {});
// Every finished undo and redo, oldest first, for the UI thread to apply.
std::vector<UndoOutcome> take_undo_outcomes();

struct CursorTarget {
    std::string path;  // the pane reads its folder flag from the disk
};

// Where the active pane's cursor goes (renames only).
std::optional<CursorTarget> apply_undo_outcome(const UndoOutcome& outcome, UndoStacks& stacks,
                                               Notifications& notes, bool popover_open,
                                               NoteNow now);

}  // namespace tovimar
