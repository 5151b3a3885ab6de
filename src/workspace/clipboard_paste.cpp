/*
 * Takes items from a staging, the system clipboard or a drop into a pane's folder, and follows the
 * workers that do it. A paste picks its source and destination, then passes the conflict check,
 * which either starts the work or parks the request in the pending slot until the dialog resolves
 * or cancels it. Started local work is kept in the job lists with its channel, and poll_paste_jobs
 * drains those channels, so undo records, task rows and pane refreshes happen on the polling side,
 * not in the workers. Stagings end at different moments: a cut when its job starts, an archive
 * only after extraction without errors, while a local copy keeps its staging and can be pasted
 * again.
 */
#include "workspace/clipboard_paste.h"

#include <algorithm>
#include <atomic>

#include "commands/command_context.h"
#include "data/plural_words.h"
#include "data/text_format.h"
#include "data/translation.h"
#include "ops/archive_jobs.h"
#include "ops/shell_copy_move.h"
#include "pane/pane_navigation.h"
#include "pane/pane_results.h"
#include "pane/remote_pane_ops.h"
#include "platform/paths.h"
#include "workspace/remote_downloads.h"
#include "workspace/undo_commands.h"

namespace tovimar {

namespace {

void say(WorkspaceState& state, std::string_view text, NoteNow now) {
    state.notes.set_status_message(text, now);
}

std::string kind_label(bool move) { return move ? "move" : "copy"; }

// Matches on the name paste_item_name gives, not on the full path, because conflict lists hold
// names.
bool names_one_of(const std::string& source, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), paste_item_name(source)) != names.end();
}

// Reaches the panes of the active tab's tree; without a centre shell there is nothing to refresh.
void refresh_every_pane(WorkspaceState& state) {
    if (!state.center_shell) return;
    for (const PanePtr& pane : state.center_shell->pane_entities_in_tree_order()) {
        refresh_pane(*pane);
    }
}

// Cancellation is tested before the error, so an outcome with both reads as cancelled. With 0 done
// and no error the text is just "cancelled"; with 3 done it is "copy cancelled (3 done)". The
// skipped count is added only to a finished paste: 1 done and 2 skipped gives "copy finished 1
// item, skipped 2" before translation.
std::string outcome_status(const PasteOutcome& outcome, const std::string& kind_label) {
    const std::string kind = tr(kind_label);
    const std::string ok = std::to_string(outcome.done);
    if (outcome.cancelled) {
        if (outcome.done == 0 && outcome.error.empty()) return tr("cancelled");
        return tr_named("{kind_label_s} cancelled ({ok} done)", {{"kind_label_s", kind}, {"ok", ok}});
    }
    if (!outcome.error.empty()) {
        return tr_named("{kind_label_s} partially failed ({ok}): {err}",
                        {{"kind_label_s", kind}, {"ok", ok}, {"err", outcome.error}});
    }
    std::string skipped;
    if (outcome.skipped > 0) {
        skipped = tr_named(", skipped {skipped}", {{"skipped", std::to_string(outcome.skipped)}});
    }
    return tr_named(plural_key(outcome.done, "{kind_label_s} finished {ok} item",
                               "{kind_label_s} finished {ok} items"),
                    {{"kind_label_s", kind}, {"ok", ok}}) +
           skipped;
}

// The task row and the status line of a finished paste, then every pane reads its folder again.
void apply_paste_outcome(WorkspaceState& state, const PasteJob& job, const PasteOutcome& outcome,
                         NoteNow now) {
    // Looks at what was really moved, not at how the job ended, so the finished part of a
    // cancelled or failed move can still be undone.
    const bool undoable = !outcome.moved.empty();
    if (undoable) record_undoable_operation(state, undo_actions::Move{outcome.moved}, now);
    if (job.task) {
        // An undoable move has its own notification, with Undo.
        const TaskNotify notify{state.activity_open,
                                state.current_settings.toast_on_done && !undoable};
        // Same order of cases as outcome_status, so the task row and the status line agree on how
        // the paste ended.
        if (outcome.cancelled) {
            state.activity.cancel_task(*job.task);
        } else if (!outcome.error.empty()) {
            state.activity.fail_task(*job.task, tr("partial failure"), state.notes, notify, now);
        } else {
            // The outcome's byte count replaces the running sum of the progress messages, capped
            // at the total so that the row never passes its end.
            if (BackgroundTask* task = state.activity.find(*job.task)) {
                task->done = std::min(outcome.bytes_done, task->total);
            }
            // The tail counts pairs, so 3 done out of 4 shows as "3/4" after the byte sizes.
            state.activity.set_task_row_detail(
                *job.task, tr_positional("{} of {}", {format_size(outcome.bytes_done),
                                                      format_size(std::max<uint64_t>(job.total, 1))}) +
                               " \u00b7 " + std::to_string(outcome.done) + "/" +
                               std::to_string(outcome.pairs));
            state.activity.finish_task(*job.task, state.notes, notify, now);
        }
    }
    say(state, outcome_status(outcome, job.kind_label), now);
    refresh_every_pane(state);
}

// True once the job has ended.
bool poll_paste_job(WorkspaceState& state, PasteJob& job, NoteNow now) {
    // Takes every queued message in one call and leaves only when the channel is empty for now or
    // the job has ended.
    for (;;) {
        std::variant<PasteMessage, ChannelState> got = job.channel->try_recv();
        if (const auto* closed = std::get_if<ChannelState>(&got)) {
            if (*closed == ChannelState::Empty) return false;
            // The channel closed before an outcome came, so one is made up here; without it the
            // job and its task row would never end. Because the error is set, the status line
            // gives the count form instead of the plain "cancelled".
            PasteOutcome lost;
            lost.error = "interrupted";
            lost.cancelled = true;
            apply_paste_outcome(state, job, lost, now);
            return true;
        }
        PasteMessage& message = std::get<PasteMessage>(got);
        if (const auto* sized = std::get_if<PasteSized>(&message)) {
            // Empty files add up to 0 bytes; counting them as 1 keeps the task's total above zero.
            job.total = std::max<uint64_t>(sized->size.bytes, 1);
            // The row is made only now, since its need and its total depend on the measured size.
            // A paste below the threshold keeps job.task unset and reports through the status line
            // alone.
            if (paste_needs_task(sized->size)) {
                job.task = state.activity.begin_task(
                    job.kind_label, tr_positional("to {}", {job.destination}), job.total);
                // The worker was started with this same flag, so cancelling the row reaches the
                // running copy.
                if (BackgroundTask* task = state.activity.find(*job.task)) task->cancel = job.cancel;
            }
        } else if (const auto* progress = std::get_if<PasteProgress>(&message)) {
            // Each message carries the bytes since the one before, hence the sum. It is kept in
            // the job as well, because a small paste has no task to hold it.
            job.bytes += progress->bytes;
            if (BackgroundTask* task = job.task ? state.activity.find(*job.task) : nullptr) {
                task->done = std::min(job.bytes, task->total);
            }
        } else {
            apply_paste_outcome(state, job, std::get<PasteOutcome>(message), now);
            return true;
        }
    }
}

bool poll_drop_job(WorkspaceState& state, const DropJob& job, NoteNow now) {
    std::optional<ShellCopyOutcome> done = poll_shell_copy_move(*job.channel);
    if (!done) return false;
    // Recorded before the result is examined, so items that were placed before a failure or a
    // cancel can be undone too.
    if (job.move && !done->placed.empty()) {
        record_undoable_operation(state, undo_actions::Move{std::move(done->placed)}, now);
    }
    const CopyResult& result = done->result;
    // Starts as done and is overruled by what the result says; the failure test comes last and
    // wins if both apply.
    PaneDropOutcome outcome = PaneDropDone{};
    if (result.cancelled()) outcome = PaneDropCancelled{};
    if (result.failed()) outcome = PaneDropFailed{result.error().message};
    // The pane is looked up again by id because it may have been closed while the shell worked.
    // The job then ends without showing a result.
    if (PanePtr pane = state.center_shell ? state.center_shell->pane_entity_by_id(job.pane_id)
                                          : nullptr) {
        apply_pane_drop_result(*pane, job.kind_label, outcome);
        refresh_pane(*pane);
    }
    return true;
}

// True when extraction has answered: the staging goes once every entry arrived, and every pane
// reads its folder again.
bool poll_archive_paste(WorkspaceState& state, const ArchivePasteJob& job, NoteNow now) {
    std::variant<ArchivePasteResult, ChannelState> got = job.channel->try_recv();
    if (const auto* closed = std::get_if<ChannelState>(&got)) {
        if (*closed == ChannelState::Empty) return false;
        // The staging is left in place here, as nothing tells how much was extracted, and the same
        // paste can be tried again.
        say(state, tr("extract thread interrupted"), now);
    } else if (const ArchivePasteResult& result = std::get<ArchivePasteResult>(got);
               result.errors.empty()) {
        // Another archive may have been staged while this one was extracted. Comparing the paths
        // keeps that newer staging from being dropped by the older job.
        if (state.paste.archive && state.paste.archive->archive == job.archive) {
            state.paste.archive.reset();
        }
        say(state, tr_count(result.files, "extracted {n} file", "extracted {n} files"), now);
    } else {
        say(state, join_failures(result.errors), now);
    }
    refresh_every_pane(state);
    return true;
}

// Archive and search-result panes take no pastes; the reason is said.
bool refuses_pastes(WorkspaceState& state, const MidColumnPanel& pane, NoteNow now) {
    if (std::holds_alternative<ArchiveFolderSource>(pane.location.source)) {
        say(state, tr("archives are read-only; paste into a local directory"), now);
        return true;
    }
    if (std::holds_alternative<SearchResultsSource>(pane.location.source)) {
        say(state, tr("search results have no target directory; paste in a normal pane"), now);
        return true;
    }
    return false;
}

bool is_remote(const MidColumnPanel& pane) {
    return std::holds_alternative<RemoteFolderSource>(pane.location.source);
}

// A cut is pasted once: its staging goes, and so does the same cut list on the system clipboard,
// which would otherwise move (or upload) the items again on the next paste.
void end_cut(WorkspaceState& state, const std::vector<std::string>& sources) {
    state.paste.clipboard.reset();
    if (!state.clipboard.clear) return;
    // Read anew, because another program may have replaced the list since the cut. A list that
    // can't be read or is not a cut is left alone.
    const Result<ClipboardFileList> held = read_clipboard_files(state.clipboard);
    if (!held || !held->cut) return;
    const auto held_path = [&](const std::string& path) {
        return std::find(held->paths.begin(), held->paths.end(), path) != held->paths.end();
    };
    // Each pasted source has to be in the held list: pasting a and b clears a clipboard holding a,
    // b and c, but not one holding only a. A first batch from the conflict dialog is therefore
    // enough to end the whole cut; the items still held live on in the pending paste.
    if (std::all_of(sources.begin(), sources.end(), held_path)) state.clipboard.clear();
}

std::string pane_folder(const MidColumnPanel& pane) {
    return PathRules::key(pane.location.current_location);
}

// The held or checked paste starts: archive entries are extracted, local items copied or moved.
void start_paste(WorkspaceState& state, PendingPaste paste, bool move, PasteConflictChoice choice,
                 NoteNow now) {
    // The move flag has no effect on this branch, since archive entries are extracted and stay in
    // the archive.
    if (paste.archive) {
        return start_archive_paste(state, *paste.archive, std::move(paste.sources),
                                   std::move(paste.destination), choice, now);
    }
    start_paste_job(state, move, std::move(paste.sources), std::move(paste.destination), choice,
                    now);
}

}  // namespace

void paste_from_system_clipboard(WorkspaceState& state, bool force, NoteNow now) {
    PasteStagings& paste = state.paste;
    std::vector<std::string> sources;
    bool cut = false;
    // The program's own file staging goes before the system clipboard, which is read only when
    // there is none.
    if (paste.clipboard) {
        sources = paste.clipboard->paths;
        cut = paste.clipboard->cut;
    } else {
        Result<ClipboardFileList> read = read_clipboard_files(state.clipboard);
        if (read) {
            sources = read->paths;
            // A failed read ends the paste only if no archive or remote staging can supply the
            // items instead.
            cut = read->cut;
        } else if (!paste.archive && !paste.remote) {
            say(state, tr_named("clipboard empty ({e})", {{"e", read.error().message}}), now);
            return;
        }
    }
    const PanePtr pane = active_pane_entity(state);
    if (!pane || refuses_pastes(state, *pane, now)) return;
    // An archive staging wins over a remote one, and both win over the file list gathered above.
    if (paste.archive) {
        // Extraction writes to the local disk only, never to a folder named like the remote one.
        if (is_remote(*pane)) {
            return say(state, tr("archive entries can only be pasted into a local folder"), now);
        }
        // Passed as a copy. The archive staging stays until poll_archive_paste sees an extraction
        // without errors.
        return check_paste_conflicts(
            state, PendingPaste{paste.archive->paths, pane_folder(*pane), {}, paste.archive->archive},
            false, force, now);
    }
    if (paste.remote) {
        // Remote files land in a local folder only.
        if (is_remote(*pane)) return say(state, tr("select a local folder pane first"), now);
        return start_remote_download(state, *paste.remote, *pane, now);
    }
    if (sources.empty()) return say(state, tr("clipboard empty"), now);
    if (is_remote(*pane)) {
        // A cut must also leave the system clipboard, or the next paste would upload it again. A
        // copy drops only the program's staging. Either way this has to happen before the sources
        // are moved into the upload.
        if (cut) {
            end_cut(state, sources);
        } else {
            paste.clipboard.reset();
        }
        start_remote_upload(*pane, std::move(sources));
        return;
    }
    check_paste_conflicts(state, PendingPaste{std::move(sources), pane_folder(*pane), {}, {}}, cut,
                          force, now);
}

void cancel_clipboard_staging(WorkspaceState& state, NoteNow now) {
    PasteStagings& paste = state.paste;
    // Read before the resets, because the message depends on it. A paste waiting in the conflict
    // dialog and jobs already running are not touched.
    const bool had_local = paste.clipboard.has_value();
    paste.clipboard.reset();
    paste.archive.reset();
    paste.remote.reset();
    say(state, tr(had_local ? "copy/cut staging cancelled" : "clipboard staging empty"), now);
}

void check_paste_conflicts(WorkspaceState& state, PendingPaste paste, bool move, bool force,
                           NoteNow now) {
    paste.conflicts = paste_conflicts(paste.sources, paste.destination);
    if (!paste.conflicts.empty() && !force) {
        // Takes the place of any paste that was still waiting. The move flag is stored beside it
        // because PendingPaste doesn't carry one, and names unticked in an earlier dialog are
        // cleared so that they can't remove items from this one.
        state.paste.pending = std::move(paste);
        state.paste.pending_paste_cut = move;
        state.paste.conflict_excluded.clear();
        say(state, tr("paste conflict: choose Skip / Overwrite / Rename"), now);
        return;
    }
    // Without force this point is reached only when no name clashed, so keeping both matters just
    // for a name that turns up between the check and the copy.
    const PasteConflictChoice choice =
        force ? PasteConflictChoice::Replace : PasteConflictChoice::KeepBoth;
    start_paste(state, std::move(paste), move, choice, now);
}

void start_paste_job(WorkspaceState& state, bool move, std::vector<std::string> sources,
                     std::string destination, PasteConflictChoice choice, NoteNow now) {
    const std::string kind = kind_label(move);
    // Has to come before the sources are moved into the request, as it compares them with the
    // clipboard.
    if (move) end_cut(state, sources);
    say(state, tr_named("{kind_label} in progress...", {{"kind_label", kind}}), now);
    PasteJob job;
    job.cancel = std::make_shared<std::atomic<bool>>(false);
    job.kind_label = kind;
    // A copy, taken before the destination is moved into the request, for the "to ..." text of a
    // task row that may be made later.
    job.destination = destination;
    job.channel = spawn_paste_worker(
        PasteRequest{std::move(sources), std::move(destination), move, choice}, job.cancel);
    state.paste_jobs.pastes.push_back(std::move(job));
}

void start_archive_paste(WorkspaceState& state, std::string archive,
                         std::vector<std::string> staged, std::string destination,
                         PasteConflictChoice choice, NoteNow now) {
    say(state,
        tr_count(staged.size(), "extracting {n} archive entry...",
                 "extracting {n} archive entries..."),
        now);
    // The archive path is copied into the request because it is moved into the job afterwards,
    // where polling compares it with the staging.
    std::shared_ptr<Channel<ArchivePasteResult>> channel =
        spawn_archive_paste({archive, std::move(staged), std::move(destination), choice});
    state.paste_jobs.archives.push_back({std::move(archive), std::move(channel)});
}

void resolve_paste_conflicts(WorkspaceState& state, NoteNow now) {
    PasteStagings& paste = state.paste;
    // Emptying the slot first leaves it free for the remainder stored below, and makes a second
    // call with nothing pending do nothing.
    std::optional<PendingPaste> pending = std::exchange(paste.pending, std::nullopt);
    if (!pending) return;
    const std::set<std::string> excluded = std::exchange(paste.conflict_excluded, {});
    const bool move = paste.pending_paste_cut;
    // Unticked names take their sources out of the paste altogether. A source without a last
    // component is kept.
    std::erase_if(pending->sources, [&](const std::string& source) {
        const std::string name = PathRules::last_component(source);
        return !name.empty() && excluded.contains(name);
    });
    // With apply-all the sources start together and the conflict list is not consulted again, so
    // only the stepwise path needs it filtered.
    if (!paste.conflict_apply_all) {
        std::erase_if(pending->conflicts,
                      [&](const std::string& name) { return excluded.contains(name); });
    }
    if (paste.conflict_apply_all || pending->conflicts.empty()) {
        start_paste(state, std::move(*pending), move, paste.conflict_choice, now);
        return;
    }
    // The list can't be empty here. With sources a, b and c and conflicts a and b, first is a and
    // later holds b: a and c start now, b is held, and the next dialog shows b alone.
    const std::string first = pending->conflicts.front();
    const std::vector<std::string> later(pending->conflicts.begin() + 1, pending->conflicts.end());
    std::vector<std::string> now_batch;
    std::vector<std::string> held;
    for (std::string& source : pending->sources) {
        // The test against first keeps a source of that name in the present batch even if the name
        // also appears among the later ones.
        const bool defer = paste_item_name(source) != first && names_one_of(source, later);
        (defer ? held : now_batch).push_back(std::move(source));
    }
    if (!held.empty()) {
        // Stored directly rather than through check_paste_conflicts, so the remaining conflicts
        // are those found at the first check. The archive goes along, so that the next round still
        // extracts instead of copying.
        paste.pending = PendingPaste{std::move(held), pending->destination, later, pending->archive};
        paste.pending_paste_cut = move;
    }
    start_paste(state, PendingPaste{std::move(now_batch), pending->destination, {}, pending->archive},
                move, paste.conflict_choice, now);
}

void cancel_pending_paste(WorkspaceState& state) {
    // The stagings stay, so the paste can be started again; a batch that the dialog has already
    // started runs on.
    state.paste.pending.reset();
    state.paste.conflict_excluded.clear();
}

void drop_items_on_pane(WorkspaceState& state, const std::string& pane_id, const PaneDrop& drop,
                        NoteNow now) {
    const PanePtr pane = state.center_shell ? state.center_shell->pane_entity_by_id(pane_id)
                                            : nullptr;
    if (!pane || refuses_pastes(state, *pane, now)) return;
    std::vector<std::string> sources;
    for (const PaneItemRef& item : drop.items) sources.push_back(item.path);
    if (is_remote(*pane)) {
        start_remote_upload(*pane, std::move(sources));
        return;
    }
    // The target is the folder named by the drop, which need not be the one the pane is showing.
    const std::string destination = PathRules::key(drop.folder);
    // A clash sends the drop down the paste route, where force is off so that the dialog decides.
    // Only a drop without clashes goes to the shell worker below.
    if (!paste_conflicts(sources, destination).empty()) {
        check_paste_conflicts(state, PendingPaste{std::move(sources), destination, {}, {}},
                              drop.move, false, now);
        return;
    }
    DropJob job;
    // The id is kept instead of the pane, so a running drop doesn't hold a closed pane alive.
    job.pane_id = pane_id;
    job.kind_label = tr(drop.move ? "Move" : "Copy");
    job.move = drop.move;
    job.channel = spawn_shell_copy_move(ShellCopyRequest{std::move(sources), destination,
                                                         drop.move, std::nullopt});
    state.paste_jobs.drops.push_back(std::move(job));
}

bool poll_paste_jobs(WorkspaceState& state, NoteNow now) {
    // These predicates do the work as well as the test: each applies what its job has sent, and
    // returning true removes the job from the list.
    std::erase_if(state.paste_jobs.pastes, [&](PasteJob& job) { return poll_paste_job(state, job, now); });
    std::erase_if(state.paste_jobs.drops,
                  [&](const DropJob& job) { return poll_drop_job(state, job, now); });
    std::erase_if(state.paste_jobs.archives,
                  [&](const ArchivePasteJob& job) { return poll_archive_paste(state, job, now); });
    return !state.paste_jobs.empty();
}

}  // namespace tovimar
