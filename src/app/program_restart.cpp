/*
 * Hands the program over to a new copy of itself in two steps. Beginning saves the session,
 * releases the instance lock and the bus and starts the copy, whose outcome comes through a
 * channel. Polling reads that channel without waiting and, after a failed start, takes the lock
 * and the bus back so that this process can go on.
 */
#include "app/program_restart.h"

#include "data/translation.h"
#include "platform/elevation.h"
#include "platform/own_arguments.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/threads.h"
#include "settings/settings_save.h"
#include "workspace/center_session.h"
#include "workspace/workspace_state.h"

namespace tovimar {

namespace {

Status start_own_copy(const std::vector<std::string>& args) {
    const std::optional<std::string> exe = current_exe_path();
    if (!exe) return Error{"the program's own path is unknown"};
    ProcessSpec spec;
    spec.argv = {*exe};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    spec.working_dir = PathRules::parent(*exe).value_or("");
    return spawn_detached(spec);
}

}  // namespace

RestartStarters standard_restart_starters() {
    return {.elevated = relaunch_elevated, .normal = start_own_copy};
}

ProgramRestart begin_program_restart(WorkspaceState& state, bool elevated,
                                     const RestartStarters& starters) {
    // Without a shell there is no session to write, and a failed write does not stop the restart.
    if (state.center_shell) {
        (void)flush_session(state.session_saves, *state.center_shell, state.theme_mode);
    }
    // The release happens in this initialiser, after the session is written and before either
    // starter runs.
    ProgramRestart restart{.elevated = elevated,
                           .started = std::make_shared<Channel<bool>>(),
                           .handover = release_instance(state)};
    std::vector<std::string> args = own_arguments();
    if (elevated) {
        // The thread holds its own share of the channel and its own starter and arguments, so it
        // may outlive both `starters` and the returned restart.
        spawn_named_thread("admin-relaunch", [started = restart.started, run = starters.elevated,
                                              args = std::move(args)] {
            started->send(run(args));
            started->close();
        }).detach();
    } else {
        // Runs on the calling thread, so the outcome is already in the channel at the first poll.
        restart.started->send(starters.normal(args).ok());
        restart.started->close();
    }
    return restart;
}

RestartEnd poll_program_restart(WorkspaceState& state, const ProgramRestart& restart,
                                NoteNow now) {
    std::variant<bool, ChannelState> got = restart.started->try_recv();
    if (const auto* channel = std::get_if<ChannelState>(&got);
        channel && *channel == ChannelState::Empty) {
        return RestartEnd::Running;
    }
    // A channel that ended without a value arrives here too: `started` is null and the start
    // counts as failed.
    const bool* started = std::get_if<bool>(&got);
    if (started && *started) return RestartEnd::Started;
    take_instance_back(state, restart.handover);
    // A failed normal restart leaves the setting alone.
    if (restart.elevated && state.current_settings.run_as_administrator) {
        state.current_settings.run_as_administrator = false;
        (void)save_workspace_settings(state);
    }
    state.notes.set_status_message(tr("cannot restart the process; close it and reopen manually"),
                                   now);
    return RestartEnd::Failed;
}

}  // namespace tovimar
