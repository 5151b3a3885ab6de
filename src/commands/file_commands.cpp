/*
 * Turns file commands into disk calls made at once or into operations handed to a queue, after
 * checks that end in a status message. Local items and links are made inside the call; local
 * recycling, deleting and bulk renaming move their paths into a FileOp for queue_workspace_op. A
 * deletion that needs a question runs in two halves: the first stores the paths, any remote target
 * and a PendingConfirm in the workspace state, and the matching Yes function takes them out again.
 * The paths acted on are therefore those the question was about, even if the selection has changed
 * since.
 */
#include "commands/file_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "commands/bulk_create.h"
#include "commands/command_context.h"
#include "data/plural_words.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "ops/fresh_item.h"
#include "ops/item_name.h"
#include "ops/op_texts.h"
#include "ops/rename_template.h"
#include "ops/unique_copy_path.h"
#include "pane/command_targets.h"
#include "pane/inline_rename.h"
#include "pane/pane_navigation.h"
#include "pane/pane_operations.h"
#include "pane/pane_select_ops.h"
#include "pane/remote_pane_ops.h"
#include "platform/paths.h"
#include "workspace/remote_window_steps.h"

namespace tovimar {

namespace {

constexpr std::string_view kArchiveReadOnly = "archives are read-only; extract first to modify";

void say(WorkspaceState& state, const std::string& text, NoteNow now) {
    state.notes.set_status_message(text, now);
}

bool is_archive(const MidColumnPanel& pane) {
    return std::holds_alternative<ArchiveFolderSource>(pane.location.source);
}
bool is_remote(const MidColumnPanel& pane) {
    return std::holds_alternative<RemoteFolderSource>(pane.location.source);
}
bool is_search(const MidColumnPanel& pane) {
    return std::holds_alternative<SearchResultsSource>(pane.location.source);
}

// The refusal of making items in a pane that is not a local folder; none for a local one. A
// remote pane makes only its single new folder.
std::optional<std::string> creation_refusal(const MidColumnPanel& pane, bool folder,
                                            bool single_new_folder = false) {
    if (is_archive(pane)) return tr(kArchiveReadOnly);
    if (is_search(pane)) {
        return tr("search results have no directory context; switch to a normal pane to create");
    }
    // Bulk creation passes `folder` as true without the single flag, so it ends at the second
    // refusal even when its plan holds files. Links pass `folder` as false and end at the first.
    if (is_remote(pane)) {
        if (!folder) return tr("remote file creation unsupported (folders OK)");
        if (!single_new_folder) return tr("remote folder creation unavailable");
    }
    return std::nullopt;
}

PumpModels pump_models(WorkspaceState& state) {
    return PumpModels{state.activity, state.notes, state.undo_stacks, state.tracked_ops};
}

std::string count_text(size_t n) { return std::to_string(n); }

// The relative path from `folder` to `item`: ".." for each folder component after the shared
// ones, then the item's own components after them; "." when nothing remains.
std::string relative_link_target(const std::string& folder, const std::string& item) {
    // For folder /a/b/c and item /a/d/x the shared part is /a: b and c each give "..", then d and
    // x follow, which makes "../../d/x". An item directly inside the folder gives just its name.
    const std::vector<std::string> from = PathRules::components(folder);
    const std::vector<std::string> to = PathRules::components(item);
    size_t shared = 0;
    while (shared < from.size() && shared < to.size() && from[shared] == to[shared]) ++shared;
    std::string target;
    const auto append = [&](std::string_view part) {
        if (!target.empty()) target += '/';
        target += part;
    };
    for (size_t i = shared; i < from.size(); ++i) append("..");
    for (size_t i = shared; i < to.size(); ++i) append(to[i]);
    return target.empty() ? "." : target;
}

// Makes one link at `link`, which must be a free path: both system calls fail on an existing name
// instead of replacing it. `relative` and `folder` matter to symlinks only.
Status make_link(const std::string& item, const std::string& link, bool symbolic, bool relative,
                 const std::string& folder) {
    if (!symbolic) {
        if (::link(item.c_str(), link.c_str()) == 0) return {};
        return Error{op_error_text(os_error(errno, "hard link", link), link), errno};
    }
    // The system stores a symlink's target as text and resolves it from the folder that holds the
    // link, so the relative form is worked out from `folder`, not from the working directory. An
    // item path that is not absolute is stored unchanged.
    const std::string target =
        relative && PathRules::is_absolute(item) ? relative_link_target(folder, item) : item;
    if (::symlink(target.c_str(), link.c_str()) == 0) return {};
    return Error{op_error_text(os_error(errno, "symlink", link), link), errno};
}

// Delete and Shift+Delete do nothing while a name is being typed.
bool name_edit_open(const WorkspaceState& state) {
    const PanePtr pane = active_pane_entity(state);
    return state.tab_rename_target.has_value() || (pane && pane->rename.target.has_value());
}

// Prepares the question only; nothing is deleted until permanent_delete_yes runs. The wording
// depends on whether the pane is remote, and the count picks the singular or plural text.
void ask_permanent_delete(WorkspaceState& state, MidColumnPanel& pane,
                          std::vector<std::string> paths) {
    std::string text =
        is_remote(pane)
            ? tr_count(paths.size(),
                       "Permanently delete {n} remote item? There is no remote recycle bin and "
                       "this cannot be undone.",
                       "Permanently delete {n} remote items? There is no remote recycle bin and "
                       "this cannot be undone.")
            : tr_count(paths.size(),
                       "Permanently delete {n} item? It bypasses the recycle bin and cannot be "
                       "undone.",
                       "Permanently delete {n} items? They bypass the recycle bin and cannot be "
                       "undone.");
    // The second line names at most three items: for x, y, z and w it reads "x, y, z …". A path
    // whose last component is empty is shown whole. File names can be arbitrary bytes, so the
    // shown text is made valid UTF-8 while the stored paths keep their bytes.
    text += '\n';
    for (size_t i = 0; i < std::min<size_t>(paths.size(), 3); ++i) {
        if (i > 0) text += ", ";
        const std::string name = PathRules::last_component(paths[i]);
        text += to_valid_utf8(name.empty() ? paths[i] : name);
    }
    if (paths.size() > 3) text += " …";
    // The move empties `paths`, so it has to follow the text above, which reads both the count and
    // the names.
    state.confirm_targets = std::move(paths);
    // permanent_delete_yes takes the remote route whenever confirm_remote is set, so a value left
    // by an earlier question would send local paths the wrong way.
    state.confirm_remote.reset();
    if (std::optional<RemoteTarget> target = pane_remote_location(pane)) {
        RemoteDeletion deletion{pane.id, std::move(*target), {}};
        // The path strings do not tell folders from files, so the remote items are taken from the
        // pane's command targets, which carry `is_dir`. The pane id stored beside them lets Yes
        // find this pane again.
        for (const PaneItemRef& item : command_targets(pane).items()) {
            deletion.items.push_back({item.path, item.is_dir});
        }
        state.confirm_remote = std::move(deletion);
    }
    // Reset for each new question, so that an earlier acknowledgement does not carry over to it.
    state.purge_acknowledged = false;
    state.pending_confirm = PendingConfirm{tr("Permanently delete"), text, "permanent_delete"};
}

}  // namespace

void queue_workspace_op(WorkspaceState& state, FileOp op, FileOpKind kind,
                        const std::string& title, std::string_view kind_word, uint64_t total,
                        NoteNow now) {
    const Result<uint64_t> queued = queue_tracked_file_op(std::move(op), kind, title, kind_word,
                                                          total, pump_models(state), now);
    if (!queued) say(state, queued.error().message, now);
}

void create_new_entry(WorkspaceState& state, NewEntryKind kind, NoteNow now) {
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return;
    const bool folder = kind == NewEntryKind::folder;
    if (const auto refusal = creation_refusal(*pane, folder, true)) {
        say(state, *refusal, now);
        return;
    }
    // Past the refusals the pane is either local or a remote one asked for a single folder. The
    // remote case has to leave here, before the local creation below uses current_location as its
    // base.
    if (start_remote_new_folder(*pane)) return;
    const std::string base = pane->location.current_location;
    // The callback gives the path for attempt i: 0 yields "New file.txt" and 2 yields "New file
    // (2).txt", or the folder forms.
    const Result<std::string> made = create_fresh_item(
        folder ? FreshItemKind::folder : FreshItemKind::file, base, [&](uint64_t i) {
            if (i == 0) return PathRules::join(base, folder ? "New folder" : "New file.txt");
            const std::string number = std::to_string(i);
            return PathRules::join(
                base,
                tr_named(folder ? "New folder ({i})" : "New file ({i}).txt", {{"i", number}}));
        });
    if (!made) {
        say(state, tr_named("create failed: {e}", {{"e", made.error().message}}), now);
        return;
    }
    // The rename opens on the path that was really made, which may carry a number, not on the name
    // first tried.
    rename_new_entry(*pane, *made);
    say(state, tr_positional("created: {} (type a new name then Enter)", {to_valid_utf8(*made)}),
        now);
}

// Opening the prompt again drops what was typed before and returns it to making files.
void open_bulk_create_prompt(WorkspaceState& state, NoteNow now) {
    state.bulk_create_open = true;
    state.bulk_create_folders = false;
    state.bulk_create_text.clear();
    say(state,
        tr("Bulk-create files: enter a count (e.g. 5) or one name per line, Enter to create"), now);
}

void apply_bulk_create(WorkspaceState& state, NoteNow now) {
    if (!state.bulk_create_open) return;
    // The text is taken and the prompt closed before any check, so a stopped plan or a refused
    // pane also ends the prompt and its text is gone. A second call then returns at the test
    // above.
    const std::string text = std::exchange(state.bulk_create_text, {});
    state.bulk_create_open = false;
    const PanePtr pane = active_pane_entity(state);
    if (!pane) return;
    const BulkCreatePlan plan = plan_bulk_create(text, state.bulk_create_folders);
    // A non-empty `stop` ends the whole command with nothing made. Entries in `refused` are
    // milder: they start the error list below while the planned items are still made.
    if (!plan.stop.empty()) {
        say(state, plan.stop, now);
        return;
    }
    if (const auto refusal = creation_refusal(*pane, true)) {
        say(state, *refusal, now);
        return;
    }
    const std::string base = pane->location.current_location;
    std::vector<std::string> errors = plan.refused;
    size_t ok = 0;
    std::optional<PaneItemRef> last;
    for (const BulkCreateItem& item : plan.items) {
        // A taken name gets its number after the whole name, extension included: "a.txt" becomes
        // "a.txt_1". An item that fails adds its error and the loop goes on with the next one.
        const Result<std::string> made = create_fresh_item(
            item.folder ? FreshItemKind::folder : FreshItemKind::file, base, [&](uint64_t i) {
                if (i == 0) return PathRules::join(base, item.name);
                return PathRules::join(base, item.name + "_" + std::to_string(i));
            });
        if (!made) {
            errors.push_back(made.error().message);
            continue;
        }
        ++ok;
        last = PaneItemRef{*made, item.folder};
    }
    // One refresh serves the whole batch and selects the last item made. When nothing was made,
    // the pane is left as it is.
    if (last) select_and_refresh(*pane, *last);
    const std::string count = count_text(ok);
    if (errors.empty()) {
        say(state,
            tr_named(plural_key(ok, "bulk created {ok} item", "bulk created {ok} items"),
                     {{"ok", count}}),
            now);
        return;
    }
    // All errors go into one status message, since a later message would take the place of an
    // earlier one. Three items made and two errors read "bulk create partially failed (3): first;
    // second".
    std::string joined;
    for (const std::string& error : errors) {
        if (!joined.empty()) joined += "; ";
        joined += error;
    }
    say(state,
        tr_named("bulk create partially failed ({ok}): {err}", {{"ok", count}, {"err", joined}}),
        now);
}

// Acts on the cursor item alone, even while other items are selected.
void start_inline_rename(WorkspaceState& state, NoteNow now) {
    const std::optional<std::string> path = hovered_path(state);
    if (!path) {
        say(state, tr("no file selected"), now);
        return;
    }
    if (*path == "..") {
        say(state, tr("cannot rename the parent item"), now);
        return;
    }
    // hovered_path reads the active pane, so having a path means that active_pane_entity is not
    // null here.
    begin_inline_rename(*active_pane_entity(state), *path);
    say(state, tr("renaming: type then Enter to confirm, click elsewhere to confirm, Esc cancels"),
        now);
}

// A missing pane gets the same refusal as one that is not local. Unlike the bulk-create prompt,
// opening this one leaves the template text as it was.
void open_bulk_rename_prompt(WorkspaceState& state, NoteNow now) {
    const PanePtr pane = active_pane_entity(state);
    if (!pane || !is_local_source(pane->location.source)) {
        say(state, tr("archives/remote are read-only; bulk rename not supported"), now);
        return;
    }
    state.bulk_rename_open = true;
}

void apply_bulk_rename(WorkspaceState& state, NoteNow now) {
    const std::vector<std::string> paths = selected_paths(state);
    if (paths.empty()) {
        say(state, tr("no file selected"), now);
        return;
    }
    BulkRenameTargets targets = bulk_rename_targets(paths, state.bulk_rename_template);
    // This return and the one for an empty selection come before the prompt is closed, so the user
    // can correct the template or the selection and press Enter again. Past this point the prompt
    // closes even if no rename results.
    if (targets.refused_name) {
        say(state, invalid_name_text(*targets.refused_name), now);
        return;
    }
    std::vector<std::pair<std::string, std::string>>& pairs = targets.pairs;
    state.bulk_rename_open = false;
    if (const PanePtr pane = active_pane_entity(state)) {
        clear_selection(*pane, SelectionClear::after_bulk_rename);
    }
    if (pairs.empty()) {
        say(state, tr("pattern produced no renames"), now);
        return;
    }
    // Counted before the call because `pairs` is moved into one of its arguments, and C++ does not
    // fix the order in which arguments are evaluated; a size read there could be that of an
    // emptied vector.
    const size_t n = pairs.size();
    queue_workspace_op(state, file_ops::RenameMany{std::move(pairs)}, FileOpKind::BulkRename,
                       tr_count(n, "bulk rename {n} item", "bulk rename {n} items"), "Rename", n,
                       now);
}

void confirm_recycle_selection(WorkspaceState& state, NoteNow now) {
    std::vector<std::string> paths = selected_paths(state);
    if (paths.empty()) {
        say(state, tr("no file selected"), now);
        return;
    }
    const PanePtr pane = active_pane_entity(state);
    // Tested before the ask setting, so turning the recycle question off still leaves remote items
    // behind a question. The pane is not null, because selected_paths found items in it.
    if (is_remote(*pane)) {
        // There is no remote recycle bin: ask as for a permanent deletion.
        ask_permanent_delete(state, *pane, std::move(paths));
        return;
    }
    if (is_archive(*pane)) {
        say(state, tr(kArchiveReadOnly), now);
        return;
    }
    if (!state.current_settings.delete_ask_first) {
        recycle_paths(state, std::move(paths), now);
        return;
    }
    std::string question = tr_count(paths.size(), "Send {n} item to the recycle bin?",
                                    "Send {n} items to the recycle bin?");
    // The question text is already built, so the paths can be moved into the state, where
    // recycle_ask_yes picks them up. Clearing the remote target keeps one from an earlier question
    // away from these paths.
    state.confirm_targets = std::move(paths);
    state.confirm_remote.reset();
    state.purge_acknowledged = false;
    state.pending_confirm =
        PendingConfirm{tr("Move to Recycle Bin"), std::move(question), "recycle_ask"};
}

void recycle_paths(WorkspaceState& state, std::vector<std::string> paths, NoteNow now) {
    if (const PanePtr pane = active_pane_entity(state)) clear_selection(*pane);
    // Counted before the paths are moved away. The total passed on is at least 1, so even an empty
    // list would not give the task a total of 0.
    const size_t n = paths.size();
    queue_workspace_op(state, file_ops::TrashMany{std::move(paths)}, FileOpKind::Recycle,
                       tr_count(n, "recycle {n} item", "recycle {n} items"), "Delete",
                       std::max<size_t>(n, 1), now);
}

// Asks whatever delete_ask_first says, unlike recycling. Search results are accepted, though
// creation refuses them: a deletion needs the items' own paths, not a folder to work in.
void confirm_permanent_delete(WorkspaceState& state, NoteNow now) {
    std::vector<std::string> paths = selected_paths(state);
    if (paths.empty()) {
        say(state, tr("no file selected"), now);
        return;
    }
    const PanePtr pane = active_pane_entity(state);
    if (is_archive(*pane)) {
        say(state, tr(kArchiveReadOnly), now);
        return;
    }
    ask_permanent_delete(state, *pane, std::move(paths));
}

void recycle_ask_yes(WorkspaceState& state, const ConfirmYes& answer) {
    const NoteNow now = answer.now;
    if (answer.dont_ask) {
        state.current_settings.delete_ask_first = false;
        // A failed save is only reported: the setting stays off in memory and the recycling below
        // still goes ahead.
        if (const Status saved = save_app_settings(state.current_settings); !saved) {
            say(state, saved.error().message, now);
        }
    }
    // Taking the paths out of the state leaves it empty, so a repeated Yes finds nothing to
    // recycle.
    std::vector<std::string> paths = std::exchange(state.confirm_targets, {});
    if (!paths.empty()) recycle_paths(state, std::move(paths), now);
}

void permanent_delete_yes(WorkspaceState& state, const ConfirmYes& answer) {
    const NoteNow now = answer.now;
    std::vector<std::string> paths = std::exchange(state.confirm_targets, {});
    if (paths.empty()) return;
    if (std::optional<RemoteDeletion> remote = std::exchange(state.confirm_remote, std::nullopt)) {
        if (remote->pane_id.empty()) return remote_window_delete(state, std::move(*remote));
        // The pane is looked up by the id stored with the question, because another pane may be
        // active by now. If it has closed, nothing is deleted and the status line says so.
        const PanePtr asked =
            state.center_shell ? state.center_shell->pane_entity_by_id(remote->pane_id) : nullptr;
        if (!asked) return say(state, tr("pane closed"), now);
        clear_selection(*asked);
        start_remote_delete(*asked, std::move(remote->target), std::move(remote->items));
        return;
    }
    // Only deletions without a remote target get here; they go to the queue as one operation over
    // all the stored paths.
    if (const PanePtr pane = active_pane_entity(state)) clear_selection(*pane);
    const size_t n = paths.size();
    queue_workspace_op(state, file_ops::DeleteMany{std::move(paths)}, FileOpKind::Purge,
                       tr_count(n, "permanently delete {n} item", "permanently delete {n} items"),
                       "Delete", std::max<size_t>(n, 1), now);
}

void create_links(WorkspaceState& state, bool symbolic, bool relative, NoteNow now) {
    const std::vector<std::string> paths = selected_paths(state);
    if (paths.empty()) {
        say(state, tr("no file selected"), now);
        return;
    }
    const PanePtr pane = active_pane_entity(state);
    // Passing false for `folder` makes a remote pane refuse links too, so the code below works in
    // a local folder only.
    if (const auto refusal = creation_refusal(*pane, false)) {
        say(state, *refusal, now);
        return;
    }
    const std::string folder = PathRules::key(pane->location.current_location);
    size_t ok = 0;
    std::string errors;
    for (const std::string& item : paths) {
        const std::string name = PathRules::last_component(item);
        // The name is checked first, and a free path is looked up only for a valid one. A failure
        // adds to `errors` without stopping the loop, so the remaining items still get their
        // links.
        const Status made =
            is_valid_item_name(name)
                ? make_link(item, unique_copy_path(folder, name), symbolic, relative, folder)
                : Status(Error{invalid_name_text(name)});
        if (!made) {
            if (!errors.empty()) errors += "; ";
            errors += made.error().message;
            continue;
        }
        ++ok;
    }
    // Refreshed once after the loop and also after failures, since some links may have been made.
    refresh_pane(*pane);
    const std::string count = count_text(ok);
    if (errors.empty()) {
        // `symbolic` is tested first because `relative` has no effect on hard links and must not
        // change their wording.
        const std::string_view said =
            !symbolic ? plural_key(ok, "created {n} hard link", "created {n} hard links")
            : relative
                ? plural_key(ok, "created {n} relative symlink", "created {n} relative symlinks")
                : plural_key(ok, "created {n} symlink", "created {n} symlinks");
        say(state, tr_named(said, {{"n", count}}), now);
        return;
    }
    say(state, tr_named("link partially failed ({ok} ok): {err}", {{"ok", count}, {"err", errors}}),
        now);
}

// The two delete rows check for an open name edit themselves. "A" and "_" go through
// letter_handler_row, which offers the key to the prompts and the inline rename first, so typing
// either into a name does not start its command.
StateHandlerRows file_command_handler_rows() {
    return {
        {Action::DeleteFiles,
         [](WorkspaceState& s) {
             if (!name_edit_open(s)) confirm_recycle_selection(s, note_now());
         }},
        {Action::PermanentDeleteFiles,
         [](WorkspaceState& s) {
             if (!name_edit_open(s)) confirm_permanent_delete(s, note_now());
         }},
        {Action::RenameFile, [](WorkspaceState& s) { start_inline_rename(s, note_now()); }},
        letter_handler_row(Action::BulkCreatePrompt, "A", true,
                           [](WorkspaceState& s) { open_bulk_create_prompt(s, note_now()); }),
        letter_handler_row(Action::RelSymlinkSelection, "_", true,
                           [](WorkspaceState& s) { create_links(s, true, true, note_now()); }),
    };
}

}  // namespace tovimar
