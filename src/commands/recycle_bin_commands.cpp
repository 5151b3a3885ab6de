/*
 * Lists, restores and purges items of two bins: the system Recycle Bin and the program's own
 * trash. Slow system work and both listings run as jobs kept in `state.recycle_bin`, while changes
 * to the app trash go through the workspace's operation queue. Nothing here waits for a job:
 * poll_recycle_bin_jobs has to be called repeatedly to collect results, report them and reload the
 * lists. Ticks are text keys rather than pointers or indexes, so they survive a reload, and each
 * is looked up again before use. Purging the ticks or emptying a bin first sets a pending
 * confirmation, and the `_yes` functions do the work.
 */
#include "commands/recycle_bin_commands.h"

#include <algorithm>
#include <utility>

#include "commands/file_commands.h"
#include "data/plural_words.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "data/worker_read.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

void say(WorkspaceState& state, const std::string& text, NoteNow now) {
    state.notes.set_status_message(text, now);
}

// The pointer leads into the current list and is valid only until the next poll replaces that
// list. Null means the item is no longer listed.
const SystemRecycleItem* system_item(const WorkspaceState& state, std::string_view bin_path) {
    for (const SystemRecycleItem& item : state.recycle_bin.system) {
        if (item.bin_path == bin_path) return &item;
    }
    return nullptr;
}

// Compares the last component of the trash folder, the same part app_trash_key puts into a key.
const AppTrashItem* app_item(const WorkspaceState& state, std::string_view folder_name) {
    for (const AppTrashItem& item : state.recycle_bin.app) {
        if (PathRules::last_component(item.folder) == folder_name) return &item;
    }
    return nullptr;
}

// Both bins again, after anything changed them.
void reload_both(WorkspaceState& state) {
    reload_app_trash(state);
    load_system_recycle_bin(state);
}

// Runs `system` or `app` for each ticked key whose item is still listed, then clears the ticks.
template <typename System, typename App>
void for_each_tick(WorkspaceState& state, System system, App app) {
    // The ticks are taken out before any callback runs, so the selection is already empty when an
    // item fails or has vanished. Ticks without a listed item are dropped silently.
    const std::vector<std::string> keys = std::exchange(state.trash_selection, {});
    for (const std::string& key : keys) {
        const std::string_view text(key);
        if (text.starts_with(kSystemKeyPrefix)) {
            const std::string_view bin_path = text.substr(kSystemKeyPrefix.size());
            // The callback gets its own string, cut from the key after the prefix.
            if (system_item(state, bin_path)) system(std::string(bin_path));
        } else if (text.starts_with(kAppKeyPrefix)) {
            if (const AppTrashItem* item = app_item(state, text.substr(kAppKeyPrefix.size()))) {
                app(*item);
            }
        }
    }
}

}  // namespace

// The prefix tells the two bins apart within one tick list; for_each_tick strips it again, so both
// must use the same constant.
std::string system_trash_key(const SystemRecycleItem& item) {
    return std::string(kSystemKeyPrefix) + item.bin_path;
}

std::string app_trash_key(const AppTrashItem& item) {
    return std::string(kAppKeyPrefix) + PathRules::last_component(item.folder);
}

void open_recycle_bin_overlay(WorkspaceState& state) {
    state.trash_open = true;
    // Every opening starts on the system tab without ticks, so a choice from an earlier visit
    // cannot be purged by accident.
    state.trash_tab = 0;
    state.trash_selection.clear();
    reload_both(state);
}

void load_system_recycle_bin(WorkspaceState& state) {
    RecycleBinLists& bin = state.recycle_bin;
    // One listing at a time: a call during a running one starts nothing. The poll clears the flag
    // when the result arrives.
    if (bin.system_loading) return;
    bin.system_loading = true;
    bin.system_listing = start_system_recycle_listing();
}

void reload_app_trash(WorkspaceState& state) {
    RecycleBinLists& bin = state.recycle_bin;
    // A read already under way may have missed the latest change, so another one is remembered for
    // afterwards. Three calls during one read lead to a single extra read, because the flag holds
    // no count.
    if (bin.app_listing) {
        bin.app_relist_again = true;
        return;
    }
    bin.app_listing = read_on_worker<std::vector<AppTrashItem>>("app-trash-list",
                                                                list_app_trash_entries);
}

void toggle_trash_tick(WorkspaceState& state, const std::string& key) {
    std::vector<std::string>& ticks = state.trash_selection;
    // Looking first keeps each key in the list at most once, so an item is never restored or
    // purged twice in one go.
    const auto at = std::find(ticks.begin(), ticks.end(), key);
    if (at == ticks.end()) {
        ticks.push_back(key);
    } else {
        ticks.erase(at);
    }
}

// Restores the item, or deletes it for good when `purge` is true. The flag is stored with the job
// so the poll can choose the right message.
void start_recycle_bin_verb(WorkspaceState& state, const std::string& bin_path, bool purge) {
    state.recycle_bin.verbs.push_back({purge, start_recycle_bin_verb_job(bin_path, purge)});
}

void confirm_empty_system_recycle_bin(WorkspaceState& state) {
    // Uses the same answer name, "empty_recycle", as the system tab in ask_empty_shown_bin; only
    // the question differs.
    state.pending_confirm = PendingConfirm{
        tr("Empty Recycle Bin"), tr("Empty the system Recycle Bin? This usually cannot be undone."),
        "empty_recycle"};
}

void ask_empty_shown_bin(WorkspaceState& state) {
    // Tab 0 is the system bin, any other value the app bin. The last field differs with it, so the
    // answer reaches the bin that was on screen.
    if (state.trash_tab == 0) {
        state.pending_confirm = PendingConfirm{
            tr("Empty Recycle Bin"),
            tr("Permanently delete all items in the system Recycle Bin? This cannot be undone."),
            "empty_recycle"};
    } else {
        state.pending_confirm = PendingConfirm{
            tr("Empty app recycle bin"),
            tr("Permanently delete everything in the app recycle bin? This cannot be undone."),
            "trash_empty"};
    }
}

void ask_purge_ticked(WorkspaceState& state) {
    if (state.trash_selection.empty()) return;
    state.pending_confirm =
        PendingConfirm{tr("Permanently delete"),
                       tr_count(state.trash_selection.size(),
                                "Permanently delete {n} selected item? This cannot be undone.",
                                "Permanently delete {n} selected items? This cannot be undone."),
                       "trash_sel_purge"};
}

void restore_ticked(WorkspaceState& state, NoteNow now) {
    for_each_tick(
        state, [&](const std::string& bin_path) { start_recycle_bin_verb(state, bin_path, false); },
        [&](const AppTrashItem& item) {
            // Without a recorded original path there is nowhere to move the item. Its record
            // problem is shown and the loop goes on with the next tick.
            if (item.original_path.empty()) return say(state, item.record_problem, now);
            // Each item is its own queued operation. The move does not overwrite, so a file that
            // now stands at the original path is kept.
            queue_workspace_op(state, file_ops::MoveNoOverwrite{item.item_path, item.original_path},
                               FileOpKind::Restore,
                               tr_positional("Restore {}", {to_valid_utf8(item.name)}), "Restore",
                               1, now);
        });
}

void purge_app_trash_item(WorkspaceState& state, std::string_view folder_name, NoteNow now) {
    const AppTrashItem* item = app_item(state, folder_name);
    if (!item) return;
    // Removes the item's whole trash folder, not only `item_path` inside it.
    queue_workspace_op(state, file_ops::RemoveTree{item->folder}, FileOpKind::Purge,
                       tr_positional("Permanently delete {}", {to_valid_utf8(item->original_path)}),
                       "Delete", 1, now);
}

void empty_recycle_yes(WorkspaceState& state, const ConfirmYes&) {
    // The task row is created first because its id travels with the job; the poll uses that id to
    // finish or fail the row.
    const uint64_t task = state.activity.begin_task("Empty Recycle Bin", "SHEmptyRecycleBin", 1);
    if (BackgroundTask* row = state.activity.find(task)) row->status = tr("emptying...");
    state.recycle_bin.emptyings.push_back({task, start_empty_recycle_bin_job()});
}

void trash_empty_yes(WorkspaceState& state, const ConfirmYes& answer) {
    std::vector<std::string> folders;
    // Works from the list as last loaded, so an item trashed since then is not included.
    for (const AppTrashItem& item : state.recycle_bin.app) folders.push_back(item.folder);
    if (folders.empty()) {
        say(state, tr("app recycle bin already empty"), answer.now);
        return;
    }
    // The count is read before the folders are moved into the operation; afterwards the vector
    // could no longer be relied on for it.
    const size_t n = folders.size();
    queue_workspace_op(
        state, file_ops::DeleteMany{std::move(folders)}, FileOpKind::Purge,
        tr_count(n, "empty app recycle bin ({n} item)", "empty app recycle bin ({n} items)"),
        "Delete", n, answer.now);
}

void trash_sel_purge_yes(WorkspaceState& state, const ConfirmYes& answer) {
    for_each_tick(
        state, [&](const std::string& bin_path) { start_recycle_bin_verb(state, bin_path, true); },
        [&](const AppTrashItem& item) {
            purge_app_trash_item(state, PathRules::last_component(item.folder), answer.now);
        });
}

bool poll_recycle_bin_jobs(WorkspaceState& state, NoteNow now) {
    RecycleBinLists& bin = state.recycle_bin;
    bool changed = false;
    // The outer optional says whether the job has ended, the inner value whether it succeeded.
    if (auto listed = take_recycle_job(bin.system_listing, "enum thread interrupted")) {
        // Cleared on failure too, and before the reload further down: load_system_recycle_bin
        // would otherwise return at once.
        bin.system_loading = false;
        if (*listed) {
            bin.system = std::move(*listed).value();
        } else {
            // The old rows are dropped on failure, so the list does not show items that may be
            // gone.
            bin.system.clear();
            say(state,
                tr_named("failed to read system recycle bin: {e}", {{"e", listed->error().message}}),
                now);
        }
        changed = true;
    }
    if (std::optional<std::vector<AppTrashItem>> app = take_worker_read(bin.app_listing)) {
        bin.app = std::move(*app);
        changed = true;
    }
    // The flag is taken only when no read is running; during one, the first test fails and the
    // request stays set for a later poll.
    if (!bin.app_listing && std::exchange(bin.app_relist_again, false)) reload_app_trash(state);

    bool reload = false;
    // A finished job is erased and the loop goes on from the iterator erase returns; only an
    // unfinished one is stepped over.
    for (auto verb = bin.verbs.begin(); verb != bin.verbs.end();) {
        std::optional<Status> done = take_recycle_job(verb->job, "verb thread interrupted");
        if (!done) {
            ++verb;
            continue;
        }
        if (*done) {
            say(state, verb->purge ? std::string("purged") : tr("restored to original location"),
                now);
        } else {
            say(state, tr_named("operation failed: {e}", {{"e", done->error().message}}), now);
        }
        verb = bin.verbs.erase(verb);
        reload = true;
    }
    const TaskNotify notify{state.activity_open, state.current_settings.toast_on_done};
    for (auto job = bin.emptyings.begin(); job != bin.emptyings.end();) {
        std::optional<Status> done = take_recycle_job(job->job, "worker thread interrupted");
        if (!done) {
            ++job;
            continue;
        }
        if (*done) {
            state.activity.finish_task(job->task_id, state.notes, notify, now);
            say(state, tr("system Recycle Bin emptied (use Ctrl+Z for app soft-deletes)"), now);
        } else {
            const std::string& error = done->error().message;
            state.activity.fail_task(job->task_id, error, state.notes, notify, now);
            say(state, tr_named("empty recycle bin failed: {e}", {{"e", error}}), now);
        }
        job = bin.emptyings.erase(job);
        reload = true;
    }
    // One reload after both loops, however many jobs ended: five finished restores start one new
    // listing per bin, not five.
    if (reload) reload_both(state);
    return changed || reload;
}

bool recycle_bin_jobs_running(const WorkspaceState& state) {
    const RecycleBinLists& bin = state.recycle_bin;
    // Covers everything the poll collects. `app_relist_again` needs no test of its own, because it
    // is set only while an app listing runs and the poll that ends that listing starts the next.
    return bin.system_listing || bin.app_listing || !bin.verbs.empty() || !bin.emptyings.empty();
}

StateHandlerRows recycle_bin_handler_rows() {
    return {{Action::EmptyRecycleBin, confirm_empty_system_recycle_bin}};
}

}  // namespace tovimar
