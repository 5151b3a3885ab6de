/*
 * Carries out the remote window's actions. Slow work goes to the window's worker with a copy of
 * the connection, and what it learns comes back as updates that touch the workspace only when
 * take_remote_window_updates is polled. Successful changes end in refresh_remote_listing, which
 * turns to connect_remote when no connection stands; failures go through show_failure, which also
 * notices a lost connection. Uploads and downloads are tracked as activity tasks as well. Code
 * that changes the folder must write the path into the form before asking for a listing, since the
 * copy is taken then.
 */
#include "workspace/remote_window_steps.h"

#include <utility>

#include "commands/command_context.h"
#include "data/plural_words.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "pane/command_targets.h"
#include "pane/pane_navigation.h"
#include "platform/paths.h"
#include "remote/remote_failure.h"
#include "remote/remote_listing.h"
#include "remote/remote_ops.h"
#include "remote/remote_path.h"
#include "remote/remote_url.h"
#include "remote/remote_window_actions.h"
#include "remote/scp_transfer.h"
#include "remote/ssh_connection_reuse.h"
#include "workspace/remote_form.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

using Listing = Result<std::vector<RemoteEntry>>;

bool blank(std::string_view text) { return trim_white_space(text).empty(); }

// Usable from the worker: the text travels inside the update, and the window is looked up only
// when the update runs.
void emit_status(const RemoteWindowEmit& emit, std::string text) {
    emit([text = std::move(text)](WorkspaceState& s, NoteNow) { remote_window(s).status = text; });
}

// The first listed row of that path.
const RemoteEntry* listed_row(const RemoteWindowState& window, const std::string& path) {
    for (const RemoteEntry& row : window.entries) {
        // The pointer leads into entries and holds only until the next listing replaces them.
        if (row.path == path) return &row;
    }
    return nullptr;
}

// A failed action's text; a lost connection also ends the connected state, so Connect is offered
// again.
void show_failure(RemoteWindowState& window, std::string text, std::string_view error) {
    // The status text may have words around the raw error, so the connection check reads the error
    // alone. Other failures leave the connected state as it was.
    if (std::optional<std::string> reason = remote_disconnect_reason(error)) {
        window.connected = false;
        window.disconnect_reason = std::move(*reason);
    }
    window.status = std::move(text);
    // Copied after the status is set, so both hold the same text.
    window.failed_status = window.status;
}

void show_failure(RemoteWindowState& window, const std::string& error) {
    // The first argument is a copy, so moving it into the status leaves the text behind the second
    // one intact.
    show_failure(window, error, error);
}

// Hidden without storing its geometry.
void hide_remote_window(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    state.remote_form_open = false;
    window.window.open = false;
    float_end_drag(window.window);
}

void set_remote_path(RemoteWindowState& window, std::string path) {
    // Copied first and moved second; the other order would put a moved-from text in the input.
    window.inputs.remote_path = path;
    window.form.remote_path = std::move(path);
    window.inputs_written += 1;
}

// Runs `change` on the worker; its status or error comes back, and a success lists the folder.
void run_change(WorkspaceState& state, std::string progress,
                std::function<Result<std::string>(const RemoteTarget&)> change,
                std::function<void(RemoteWindowState&)> on_success = {}) {
    RemoteWindowState& window = remote_window(state);
    // The form is copied now, so edits made while the change runs don't redirect it.
    window.worker->run([form = window.form, progress = std::move(progress), change = std::move(change),
                        on_success = std::move(on_success)](const RemoteWindowEmit& emit) {
        // An empty progress text, as the rename passes, leaves the current status in place.
        if (!progress.empty()) emit_status(emit, progress);
        Result<std::string> done = change(form);
        emit([done = std::move(done), on_success](WorkspaceState& s, NoteNow) {
            RemoteWindowState& w = remote_window(s);
            if (!done) return show_failure(w, done.error().message);
            // Shown until the listing asked for below answers with its item count.
            w.status = *done;
            if (on_success) on_success(w);
            refresh_remote_listing(s);
        });
    });
}

TaskNotify task_notify(const WorkspaceState& state) {
    // Read when a task ends and not when it begins, so a setting changed during a transfer counts.
    return TaskNotify{state.activity_open, state.current_settings.toast_on_done};
}

// The active pane when it lists a local folder.
PanePtr local_folder_pane(const WorkspaceState& state) {
    PanePtr pane = active_pane_entity(state);
    // A remote or archive pane counts as no pane, so the callers need only one null check.
    if (!pane || !std::holds_alternative<LocalFolderSource>(pane->location.source)) return nullptr;
    return pane;
}

// A transfer as a background task: its end fails or finishes the task and says so.
void run_transfer(WorkspaceState& state, uint64_t task,
                  std::function<Result<std::string>(const RemoteTarget&)> transfer,
                  std::function<void(WorkspaceState&, const std::string&, NoteNow)> arrived) {
    RemoteWindowState& window = remote_window(state);
    window.worker->run([form = window.form, task, transfer = std::move(transfer),
                        arrived = std::move(arrived)](const RemoteWindowEmit& emit) {
        Result<std::string> done = transfer(form);
        emit([task, done = std::move(done), arrived](WorkspaceState& s, NoteNow now) {
            if (!done) {
                const std::string& error = done.error().message;
                // The task keeps the raw error; the window gets the reworded text, with the raw
                // one passed along for the connection check.
                s.activity.fail_task(task, error, s.notes, task_notify(s), now);
                return show_failure(remote_window(s), remote_transfer_failure_text(error), error);
            }
            s.activity.finish_task(task, s.notes, task_notify(s), now);
            arrived(s, *done, now);
        });
    });
}

}  // namespace

bool take_remote_window_updates(WorkspaceState& state, NoteNow now) {
    // Polling must not create the window state; without it there is no worker to ask.
    if (!state.remote_window) return false;
    // Holds the worker for the whole call, even if an update were to replace the window state.
    const std::shared_ptr<RemoteWindowWorker> worker = state.remote_window->worker;
    for (const RemoteWindowUpdate& update : worker->take_updates()) update(state, now);
    // Asked last, because an update can start new work, as run_change's does with its listing;
    // asked earlier, it could report idle too soon.
    return worker->busy();
}

void connect_remote(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    // Host and user are checked here because refresh_remote_listing also leads here when not
    // connected.
    if (blank(window.form.host)) {
        window.status = tr("enter the host");
        return;
    }
    if (blank(window.form.user)) {
        window.status = tr("enter the user name");
        return;
    }
    // The answer uses this copy too, so the status names the account that was reached even if the
    // form changed meanwhile.
    window.worker->run([form = window.form](const RemoteWindowEmit& emit) {
        emit_status(emit, tr("connecting..."));
        Listing listed = list_remote_dir_with_timeout(form, remote_window_listing_limit, true);
        // Stored only after a listing worked, so a mistyped host does not become the next start
        // value.
        if (listed) save_last_remote(form);
        emit([form, listed = std::move(listed)](WorkspaceState& s, NoteNow) {
            RemoteWindowState& w = remote_window(s);
            if (!listed) {
                w.connected = false;
                // Rows of the former connection would otherwise stand beside a failed login.
                // password_for_pane is kept, so the next Connect can still serve that pane.
                w.entries.clear();
                return show_failure(w, listed.error().message);
            }
            w.entries = *listed;
            w.connected = true;
            w.disconnect_reason.clear();
            // Taken out before use, so one login serves the pane once and a later Connect doesn't
            // open it again. If the pane has been closed, the window stays open with the listing.
            if (const std::optional<std::string> pane_id = std::exchange(w.password_for_pane, {})) {
                if (const PanePtr pane =
                        s.center_shell ? s.center_shell->pane_entity_by_id(*pane_id) : nullptr) {
                    open_remote_in_pane(*pane, form);
                    hide_remote_window(s);
                }
            }
            w.selected.reset();
            w.status = tr_positional(plural_key(w.entries.size(), "connected {}@{}:{} - {} item",
                                                "connected {}@{}:{} - {} items"),
                                     {form.user, form.host, std::to_string(form.port),
                                      std::to_string(w.entries.size())});
        });
    });
}

void refresh_remote_listing(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    // connect_remote lists the folder too, so callers such as remote_go_up also work before a
    // login and after a lost connection.
    if (!window.connected) return connect_remote(state);
    window.worker->run([form = window.form](const RemoteWindowEmit& emit) {
        Listing listed = list_remote_dir_with_timeout(form, remote_window_listing_limit);
        emit([form, listed = std::move(listed)](WorkspaceState& s, NoteNow) {
            RemoteWindowState& w = remote_window(s);
            if (!listed) return show_failure(w, listed.error().message);  // the rows shown stay
            // The selection is not touched here, so it can name a path that is no longer in the
            // rows; listed_row then gives null.
            w.entries = *listed;
            w.status = tr_positional(plural_key(w.entries.size(), "{} - {} item", "{} - {} items"),
                                     {form.remote_path, std::to_string(w.entries.size())});
        });
    });
}

void disconnect_remote(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    // The window shows the end at once; ending the ssh master follows on the worker, and its
    // result is ignored.
    window.connected = false;
    window.disconnect_reason.clear();
    window.entries.clear();
    window.selected.reset();
    window.status = tr("disconnected");
    window.worker->run([form = window.form](const RemoteWindowEmit&) {
        (void)end_remote_master(form);
    });
}

void remote_go_up(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    // The path goes into the form first, as the listing copies the form when it is asked for.
    set_remote_path(window, remote_parent_path(window.form.remote_path));
    refresh_remote_listing(state);
}

void open_remote_crumb(WorkspaceState& state, const std::string& path) {
    set_remote_path(remote_window(state), path);
    refresh_remote_listing(state);
}

void select_remote_row(WorkspaceState& state, const std::string& path) {
    remote_window(state).selected = path;
}

void select_remote_item_for_download(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    if (!window.selected) {
        window.status = tr("no remote item selected");
        return;
    }
    const RemoteEntry* row = listed_row(window, *window.selected);
    // A folder is entered; a file, or a path missing from the rows, only gets a status text.
    if (row && row->is_dir) {
        set_remote_path(window, *window.selected);
        refresh_remote_listing(state);
        return;
    }
    window.status =
        tr_named("selected file: {sel} (downloadable)", {{"sel", to_valid_utf8(*window.selected)}});
}

void remote_new_dir(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    // The default is written back to the draft as well, so the state holds the name that was used.
    if (blank(window.new_dir_name)) window.new_dir_name = "new_folder";
    const std::string name(trim_white_space(window.new_dir_name));
    run_change(state, tr("creating directory..."), [name](const RemoteTarget& form) -> Result<std::string> {
        if (Status made = remote_mkdir(form, name); !made) return made.error();
        return tr_named("created directory {name}", {{"name", name}});
    });
}

// Only prepares the question; remote_window_delete takes the RemoteDeletion built here.
void remote_delete_selected(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    if (!window.selected) {
        window.status = tr("no remote item selected");
        return;
    }
    const std::string& path = *window.selected;
    // A path no longer listed counts as a file, which decides the delete call used later.
    const RemoteEntry* row = listed_row(window, path);
    std::string name = to_valid_utf8(PathRules::last_component(path));
    if (name.empty()) name = to_valid_utf8(path);
    state.confirm_targets = {path};
    // The empty pane id marks the remote window. The form and the folder flag are copied now, so
    // selecting or typing while the question is open doesn't change what Yes removes.
    state.confirm_remote = RemoteDeletion{"", window.form, {{path, row && row->is_dir}}};
    // An acknowledgement given for an earlier question must not count for this one.
    state.purge_acknowledged = false;
    state.pending_confirm = PendingConfirm{
        tr("Permanently delete"),
        tr_count(1,
                 "Permanently delete {n} remote item? There is no remote recycle bin and this "
                 "cannot be undone.",
                 "Permanently delete {n} remote items? There is no remote recycle bin and this "
                 "cannot be undone.") +
            "\n" + name,
        "permanent_delete"};
}

void remote_window_delete(WorkspaceState& state, RemoteDeletion deletion) {
    if (deletion.items.empty()) return;
    // Takes the first item alone; remote_delete_selected puts exactly one in the list.
    const RemoteItem item = deletion.items.front();
    RemoteWindowState& window = remote_window(state);
    // Uses the target of the question and not the present form, which may name another host by
    // now.
    window.worker->run([target = std::move(deletion.target), item](const RemoteWindowEmit& emit) {
        emit_status(emit, tr("deleting..."));
        const Status removed = item.is_dir ? remote_delete_dir(target, item.path)
                                           : remote_delete_file(target, item.path);
        emit([removed, item](WorkspaceState& s, NoteNow) {
            RemoteWindowState& w = remote_window(s);
            if (!removed) return show_failure(w, removed.error().message);
            // Another row selected while the deletion ran stays selected.
            if (w.selected == item.path) w.selected.reset();
            w.status = tr_named("deleted {sel}", {{"sel", to_valid_utf8(item.path)}});
            refresh_remote_listing(s);
        });
    });
}

void remote_rename_selected(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    // An empty draft takes the default for the selection and is used in this same call. A draft of
    // spaces isn't empty: it gets no default and ends at the check for a name below.
    if (window.rename_draft.empty() && window.selected) {
        window.rename_draft = default_rename_draft(*window.selected);
    }
    if (!window.selected) {
        window.status = tr("no remote item selected");
        return;
    }
    const std::string new_name(trim_white_space(window.rename_draft));
    if (new_name.empty()) {
        window.status = tr("enter the new name (remote_rename_draft)");
        return;
    }
    // The draft is cleared only by the success step, so a refused name stays for another try.
    run_change(
        state, "",
        [path = *window.selected, new_name](const RemoteTarget& form) -> Result<std::string> {
            if (Status renamed = remote_rename(form, path, new_name); !renamed) return renamed.error();
            return tr_named("renamed -> {new_name}", {{"new_name", new_name}});
        },
        [](RemoteWindowState& w) { w.rename_draft.clear(); });
}

void remote_upload_selected(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    const PanePtr pane = local_folder_pane(state);
    // Without a local folder pane the list is empty, so one message covers a missing pane and a
    // missing target.
    const std::vector<PaneItemRef> items = pane ? command_targets(*pane).items() : std::vector<PaneItemRef>{};
    if (items.empty()) {
        window.status = tr("select the file to upload in a local pane first");
        return;
    }
    // Only the first target is looked at, here and for the upload.
    if (items.front().is_dir) {
        window.status = tr("only single-file upload (not directories) for now");
        return;
    }
    const std::string path = items.front().path;
    // The name is only for the task's label; the upload gets the unchanged path, whose bytes may
    // not be valid UTF-8.
    std::string name = to_valid_utf8(PathRules::last_component(path));
    if (name.empty()) name = "file";
    // Begun before the worker gets the job, because the id must travel with the transfer.
    const uint64_t task =
        state.activity.begin_task("Upload", tr_named("scp -> {name}", {{"name", name}}), 1);
    // The destination is the folder in the form copied now; moving on in the window meanwhile
    // changes the listing that follows, not where the file lands.
    run_transfer(
        state, task,
        [path](const RemoteTarget& form) { return scp_upload(form, path, form.remote_path); },
        [](WorkspaceState& s, const std::string& remote, NoteNow at) {
            const std::string shown = to_valid_utf8(remote);
            remote_window(s).status = tr_named("uploaded -> {remote}", {{"remote", shown}});
            refresh_remote_listing(s);
            s.notes.set_status_message(
                tr_named("remote upload done: {remote}", {{"remote", shown}}), at);
        });
}

void remote_download_selected(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    if (!window.selected) {
        window.status = tr("no remote file selected");
        return;
    }
    // A selection without a row passes this check and is tried as a file.
    if (const RemoteEntry* row = listed_row(window, *window.selected); row && row->is_dir) {
        window.status = tr("select a file (enter directories first)");
        return;
    }
    // Only a local folder takes the file: never a path made from a remote or archive location.
    const PanePtr pane = local_folder_pane(state);
    if (!pane) {
        window.status = tr("select a local folder pane first");
        return;
    }
    const std::string selected = *window.selected;
    const uint64_t task = state.activity.begin_task(
        "Download", tr_named("scp <- {sel}", {{"sel", to_valid_utf8(selected)}}), 1);
    // Folder and pane id are both taken now: the file goes to the folder the pane shows at this
    // moment, even if the pane moves on.
    run_transfer(
        state, task,
        [selected, folder = PathRules::key(pane->location.current_location)](
            const RemoteTarget& form) {
            return scp_download_to_folder(form, selected, folder);
        },
        [pane_id = pane->id](WorkspaceState& s, const std::string& local, NoteNow at) {
            const std::string shown = to_valid_utf8(local);
            remote_window(s).status = tr_positional("downloaded -> {}", {shown});
            // Looked up again because the pane may have been closed; the download is reported
            // either way.
            if (const PanePtr target = s.center_shell ? s.center_shell->pane_entity_by_id(pane_id)
                                                      : nullptr) {
                refresh_pane(*target);
            }
            s.notes.set_status_message(tr_positional("remote download done: {}", {shown}), at);
        });
}

void remote_test_connection(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    if (blank(window.form.host)) {
        window.status = tr("enter the host");
        return;
    }
    // Leaves the rows and the selection alone and does not mark the window connected; a failure
    // that means a lost connection still ends the connected state.
    window.worker->run([form = window.form](const RemoteWindowEmit& emit) {
        emit_status(emit, tr("testing connection..."));
        const Listing listed = list_remote_dir(form, true);
        if (listed) return emit_status(emit, tr("connection OK"));
        emit([error = listed.error().message](WorkspaceState& s, NoteNow) {
            show_failure(remote_window(s), tr_named("connection failed: {e}", {{"e", error}}), error);
        });
    });
}

void run_remote_batch(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    std::vector<std::string> commands = sftp_batch_commands(window.inputs.batch);
    // Checked before the worker is used, so a text without commands starts no remote work.
    if (commands.empty()) {
        window.status = tr("enter sftp commands (separated by ;)");
        return;
    }
    window.worker->run([form = window.form, commands = std::move(commands)](const RemoteWindowEmit& emit) {
        emit_status(emit, tr("running batch..."));
        Result<std::string> ran = run_sftp_batch(form, commands);
        emit([ran = std::move(ran)](WorkspaceState& s, NoteNow) {
            RemoteWindowState& w = remote_window(s);
            if (!ran) {
                const std::string& error = ran.error().message;
                return show_failure(w, tr_named("batch failed: {e}", {{"e", error}}), error);
            }
            w.status = tr_positional("batch done: {}", {*ran});
            // The commands may have changed the folder, so it is listed again; the item count then
            // replaces this status.
            refresh_remote_listing(s);
        });
    });
}

void remote_open_in_pane(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    if (blank(window.form.host)) {
        window.status = tr("enter the host");
        return;
    }
    // No earlier login is required: the pane gets the form as it stands. Without an active pane
    // the window is still hidden.
    if (const PanePtr pane = active_pane_entity(state)) open_remote_in_pane(*pane, window.form);
    hide_remote_window(state);
}

void close_remote_window(WorkspaceState& state) {
    RemoteWindowState& window = remote_window(state);
    hide_remote_window(state);
    // Closing gives up a pending password request; otherwise a later Connect would open the remote
    // folder in that pane.
    window.password_for_pane.reset();
    // Must be in the state before remember_float_geometry, which is handed only the state.
    state.remote_geometry = window.window.geometry;
    remember_float_geometry(state);
}

void ask_remote_password(WorkspaceState& state, const std::string& pane_id, float window_w,
                         float window_h) {
    const PanePtr pane = state.center_shell ? state.center_shell->pane_entity_by_id(pane_id) : nullptr;
    const auto* remote = pane ? std::get_if<RemoteFolderSource>(&pane->location.source) : nullptr;
    // A closed pane, or one that has left its remote folder, needs no password any more.
    if (!remote) return;
    RemoteWindowState& window = remote_window(state);
    // Starts from the pane's own target, then drops both credentials so that the old ones aren't
    // tried again.
    window.form = remote->target;
    window.form.password.clear();
    window.form.key_path.clear();
    window.use_password = true;
    window.connected = false;
    window.entries.clear();
    window.selected.reset();
    // connect_remote reads this id after a login to open the target in that pane.
    window.password_for_pane = pane_id;
    // Comes after the form is ready, because it refills the inputs from it.
    open_remote_connect_overlay(state, window_w, window_h);
    // Set last, as opening the window can write a status of its own.
    window.status = tr_named("{user}@{host} asks for a password: enter it and click Connect",
                             {{"user", window.form.user}, {"host", window.form.host}});
}

void open_remote_request(WorkspaceState& state, const std::string& text) {
    const std::optional<RemoteUrl> url = parse_remote_url(text);
    // An unreadable text changes nothing, not even the form.
    if (!url) return;
    RemoteWindowState& window = remote_window(state);
    RemoteTarget& form = window.form;
    // A URL without a user means the form's user, so with the same host and port it counts as the
    // same account and keeps the credentials.
    const std::string user = url->user.empty() ? form.user : url->user;
    // Credentials belong to one account: another user, host or port starts without them.
    if (form.host != url->host || form.port != url->port || form.user != user) {
        // With the form on port 22, a URL for port 2222 on the same host clears both.
        form.password.clear();
        form.key_path.clear();
    }
    form.host = url->host;
    form.port = url->port;
    form.user = user;
    // Comes after the clearing, so a password in the URL survives it; an absent one leaves the
    // form's as it is.
    if (!url->password.empty()) form.password = url->password;
    form.remote_path = url->path;
    write_remote_form_inputs(window);
    // Form and inputs are updated even without an active pane, so the window shows the target when
    // it is opened.
    if (const PanePtr pane = active_pane_entity(state)) open_remote_in_pane(*pane, form);
}

}  // namespace tovimar
