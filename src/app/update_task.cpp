/*
 * Moves the update through the states held in `WorkspaceState`: a check leads to available, a
 * download to ready, and applying it to installing and a quit request. The check and the download
 * each take a fresh id from the shared `update_task` counter, start a detached worker and return a
 * handle. The workers use captured copies and the handle's shared channel and cancel flag, never
 * the workspace state. The polls read the channel without waiting and make the state changes, so
 * they must be called repeatedly until they report an end.
 */
#include "app/update_task.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "app/update_download.h"
#include "app/update_feed.h"
#include "app/update_leftovers.h"
#include "app/update_swap.h"
#include "data/app_log.h"
#include "data/translation.h"
#include "platform/paths.h"
#include "platform/threads.h"
#include "workspace/center_session.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

// Empty when the executable's path is unknown or has no parent.
std::optional<std::string> running_exe_folder() {
    const std::optional<std::string> exe = current_exe_path();
    return exe ? PathRules::parent(*exe) : std::nullopt;
}

// A replaced task ends: its worker is told to stop and its poll stops.
bool replaced(const WorkspaceState& state, uint64_t id, std::atomic<bool>& cancel) {
    if (state.update_task == id) return false;
    // The worker shares this flag, so a check with id 4 that finds `update_task` at 5 stops its
    // worker here as well as its own polling.
    cancel.store(true);
    return true;
}

void fail(WorkspaceState& state, std::string message) {
    log_line("upd", "update failed: " + message);
    state.update_state = UpdateFailed{std::move(message)};
}

// Returns true when the download should start now.
bool take_check_result(WorkspaceState& state, const UpdateCheckResult& result,
                       const std::string& version, NoteNow now) {
    // Cleared before the outcome is looked at, so that each of the returns below leaves a later
    // check possible.
    state.update_check_running = false;
    if (std::holds_alternative<NoUpdateSource>(result)) {
        state.update_status = tr_named("Current version v{current} (no release source configured).",
                                       {{"current", version}});
        return false;
    }
    if (const auto* error = std::get_if<UpdateCheckError>(&result)) {
        state.update_status = tr_named("update check failed: {e}", {{"e", error->message}});
        fail(state, error->message);
        return false;
    }
    const UpdateInfo& info = std::get<UpdateInfo>(result);
    // A version that is not newer resets the state to idle, which also clears an earlier failure
    // or an offer that no longer holds.
    if (!version_is_newer(info.version, version)) {
        state.update_status =
            tr_named("Already on the latest version (v{current}).", {{"current", version}});
        state.update_state = UpdateIdle{};
        return false;
    }
    state.update_state = UpdateAvailable{info};
    // With automatic updates the true result becomes `download_wanted`, and the caller starts the
    // download. Otherwise the state stays at available and a notice invites the user to act.
    if (state.current_settings.auto_update) {
        state.update_status =
            tr_positional("Downloading update {} in the background…", {info.version});
        return true;
    }
    state.update_status = tr_positional(
        "New version {} found — click the pim in the title bar to update.", {info.version});
    const std::string click_to_install = tr("Click the pim in the title bar to install");
    state.notes.push_update_notice(tr_named("Update {tag} available", {{"tag", info.version}}),
                                   click_to_install, click_to_install, now);
    return false;
}

// Builds the plan from the running executable's folder and the configured name, swaps, and starts
// the restart only if the swap succeeded.
Status swap_and_restart(const UpdateReady& ready, const UpdateEnv& env) {
    const std::optional<std::string> exe = current_exe_path();
    if (!exe) return Error{tr_named("cannot locate current exe: {e}", {{"e", "unknown path"}})};
    const std::optional<std::string> folder = PathRules::parent(*exe);
    if (!folder) return Error{"exe has no parent directory."};
    SwapPlan plan;
    plan.folder = *folder;
    plan.name = update_exe_name(std::getenv("PIM_UPDATE_EXE_NAME"));
    // Without a usable backup name both names become equal, which `swap_in_update` refuses before
    // it touches a file.
    plan.backup_name =
        update_backup_name(plan.name, PathRules::last_component(*exe)).value_or(plan.name);
    plan.new_file = ready.file;
    plan.new_size = ready.size;
    if (Status swapped = swap_in_update(plan); !swapped) return swapped;
    return env.restart(PathRules::join(plan.folder, plan.name), plan.folder);
}

}  // namespace

UpdateEnv system_update_env() {
    UpdateEnv env;
    env.sources = configured_update_sources();
    env.version = std::string(kCurrentVersion);
    // The process id is read when the restart is requested, so the helper waits for the very
    // process that asked for it.
    env.restart = [](const std::string& exe, const std::string& folder) {
        return start_after_exit(::getpid(), exe, folder);
    };
    return env;
}

std::optional<UpdateCheckTask> begin_update_check(WorkspaceState& state, const UpdateEnv& env) {
    // Idle, failed and available states let a new check through; the others hold work or a
    // finished download that a check result would overwrite.
    if (state.update_check_running ||
        std::holds_alternative<UpdateDownloading>(state.update_state) ||
        std::holds_alternative<UpdateReady>(state.update_state) ||
        std::holds_alternative<UpdateInstalling>(state.update_state)) {
        return std::nullopt;
    }
    state.update_check_running = true;
    state.update_status = tr("Checking for updates...");
    UpdateCheckTask task;
    // Raising the counter gives this task its id and at the same time marks older handles as
    // replaced.
    task.id = ++state.update_task;
    // The thread is detached, so it captures the shared pointers by value: the channel and the
    // flag behind `cancel.get()` stay alive even if the handle is dropped first.
    spawn_named_thread("pim-update-check", [answer = task.answer, cancel = task.cancel,
                                            sources = env.sources, make_net = env.net] {
        answer->send(run_update_check(sources, make_net(cancel.get())));
        answer->close();
    }).detach();
    return task;
}

UpdatePoll poll_update_check(WorkspaceState& state, const UpdateCheckTask& task,
                             const UpdateEnv& env, NoteNow now) {
    if (replaced(state, task.id, *task.cancel)) {
        // Only a download replaces a running check.
        state.update_check_running = false;
        return UpdatePoll::ended;
    }
    std::variant<UpdateCheckResult, ChannelState> got = task.answer->try_recv();
    if (const auto* channel = std::get_if<ChannelState>(&got)) {
        // Empty means the worker is still busy. Another channel state means that no answer is left
        // to wait for, and it is reported as a failed check.
        if (*channel == ChannelState::Empty) return UpdatePoll::running;
        take_check_result(state, UpdateCheckError{"update check interrupted"}, env.version, now);
        return UpdatePoll::ended;
    }
    return take_check_result(state, std::get<UpdateCheckResult>(got), env.version, now)
               ? UpdatePoll::download_wanted
               : UpdatePoll::ended;
}

std::optional<UpdateDownloadTask> start_update_download(WorkspaceState& state,
                                                        const UpdateEnv& env) {
    const auto* available = std::get_if<UpdateAvailable>(&state.update_state);
    if (!available) return std::nullopt;
    // Copied, because both `fail` and the later assignment to `update_state` destroy the object
    // `available` points to.
    const UpdateInfo info = available->info;
    const std::optional<std::string> exe_folder = running_exe_folder();
    const std::optional<std::string> work = make_update_work_dir(exe_folder);
    if (!work) {
        fail(state, tr("cannot create temp dir"));
        return std::nullopt;
    }
    // An old file under this name is removed before the worker starts, since the poll takes the
    // file's size as the download's progress.
    const std::string target = PathRules::join(*work, kUpdateFileName);
    ::unlink(target.c_str());
    UpdateDownloadTask task;
    task.id = ++state.update_task;
    spawn_named_thread("pim-update-dl", [answer = task.answer, cancel = task.cancel, info, target,
                                         work = *work, exe_folder, make_net = env.net] {
        const UpdateNet net = make_net(cancel.get());
        Result<uint64_t> verified = download_verified_update(info, target, net);
        // The readme is fetched only after the program is verified, and its outcome does not alter
        // the answer. The answer is sent afterwards, so the update becomes ready only once this
        // step is over.
        if (verified) sync_release_readme(info, work, exe_folder, net);
        answer->send(std::move(verified));
        answer->close();
    }).detach();
    state.update_state = UpdateDownloading{info.version, target, info.exe_size, 0};
    return task;
}

bool poll_update_download(WorkspaceState& state, const UpdateDownloadTask& task, NoteNow now) {
    if (replaced(state, task.id, *task.cancel)) return true;
    // Null when the state has left downloading without a new task being started; the answer is
    // then dropped and the poll ends.
    auto* loading = std::get_if<UpdateDownloading>(&state.update_state);
    std::variant<Result<uint64_t>, ChannelState> got = task.answer->try_recv();
    if (const auto* channel = std::get_if<ChannelState>(&got)) {
        if (*channel == ChannelState::Empty) {
            struct stat st {};
            if (loading) {
                // Progress is read from the file on disk, and a file that does not exist yet
                // counts as 0 bytes.
                loading->received = ::stat(loading->target.c_str(), &st) == 0
                                        ? static_cast<uint64_t>(st.st_size)
                                        : 0;
            }
            return false;
        }
        if (loading) fail(state, "download thread interrupted");
        return true;
    }
    if (!loading) return true;
    const Result<uint64_t>& verified = std::get<Result<uint64_t>>(got);
    if (!verified) {
        fail(state, verified.error().message);
        return true;
    }
    // Copied before the next assignment replaces the state that `loading` points into; the texts
    // below still need the version.
    const std::string version = loading->version;
    state.update_state = UpdateReady{version, loading->target, *verified};
    state.update_status = tr_positional("Update {} downloaded — restart to apply.", {version});
    state.notes.push_update_notice(tr_named("Update {tag} ready", {{"tag", version}}),
                                   tr("Click the pim in the title bar to restart"),
                                   tr("Restart to finish installing"), now);
    return true;
}

ApplyEnd apply_update(WorkspaceState& state, const UpdateEnv& env) {
    const auto* ready_now = std::get_if<UpdateReady>(&state.update_state);
    if (!ready_now) return ApplyEnd::nothing;
    // A copy, because setting the installing state destroys the object behind `ready_now`.
    const UpdateReady ready = *ready_now;
    state.update_state = UpdateInstalling{};
    // The session is written before the swap, and a failed write does not hold back the update.
    if (state.center_shell) {
        (void)flush_session(state.session_saves, *state.center_shell, state.theme_mode);
    }
    // On failure the download is deleted and the state becomes failed, from which
    // `begin_update_check` may start again.
    if (Status done = swap_and_restart(ready, env); !done) {
        ::unlink(ready.file.c_str());
        fail(state, done.error().message);
        return ApplyEnd::failed;
    }
    // Set only once the restart helper is running, because that helper waits for this process to
    // end.
    state.quit_requested = true;
    return ApplyEnd::restarting;
}

}  // namespace tovimar
