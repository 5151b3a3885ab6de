#pragma once
// The Recycle Bin: opening its dialog, reading both bins, ticking, restoring and purging ticked
// items by their keys, emptying either bin after its question, and taking the jobs' results.
// Keys: "s:{bin path}" for an item of the desktop's trash, "a:{folder name}" for one of the
// program's own trash; an item gone since it was ticked is skipped.

#include <string>
#include <string_view>

#include "commands/state_handlers.h"
#include "ops/notifications.h"
#include "workspace/confirm_answer.h"
#include "workspace/workspace_state.h"

namespace tovimar {

inline constexpr std::string_view kSystemKeyPrefix = "s:";
inline constexpr std::string_view kAppKeyPrefix = "a:";

std::string system_trash_key(const SystemRecycleItem& item);
std::string app_trash_key(const AppTrashItem& item);

// Shows the dialog on the system tab with no ticks, and reads both bins again.
void open_recycle_bin_overlay(WorkspaceState& state);

// Starts reading the desktop's trash unless a reading runs.
void load_system_recycle_bin(WorkspaceState& state);
// Starts reading the program's trash; asked while one runs, another follows it.
void reload_app_trash(WorkspaceState& state);

void toggle_trash_tick(WorkspaceState& state, const std::string& key);

// "undelete", or "delete" when `purge`, on the item of the desktop's trash at `bin_path`.
void start_recycle_bin_verb(WorkspaceState& state, const std::string& bin_path, bool purge);

// Ctrl+Shift+B: asks before emptying the desktop's trash.
void confirm_empty_system_recycle_bin(WorkspaceState& state);
// The dialog's "Empty Recycle Bin…": asks for the bin of the tab shown.
void ask_empty_shown_bin(WorkspaceState& state);
// The dialog's "Delete permanently": asks for every tick.
void ask_purge_ticked(WorkspaceState& state);
// The dialog's "Restore": every ticked item goes back where it came from; the ticks clear.
void restore_ticked(WorkspaceState& state, NoteNow now);
// Queues the removal for good of the program's trash item in folder `folder_name`.
void purge_app_trash_item(WorkspaceState& state, std::string_view folder_name, NoteNow now);

// Yes on "empty_recycle", "trash_empty" and "trash_sel_purge".
void empty_recycle_yes(WorkspaceState& state, const ConfirmYes& answer);
void trash_empty_yes(WorkspaceState& state, const ConfirmYes& answer);
void trash_sel_purge_yes(WorkspaceState& state, const ConfirmYes& answer);

// Takes what ended of the jobs above; true when anything changed.
bool poll_recycle_bin_jobs(WorkspaceState& state, NoteNow now);
bool recycle_bin_jobs_running(const WorkspaceState& state);

// Ctrl+Shift+B.
StateHandlerRows recycle_bin_handler_rows();

}  // namespace tovimar
