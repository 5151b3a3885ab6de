/*
 * Runs the copy of an installation on a detached thread and turns its one answer into the end of a
 * task row. The begin step creates the row, the answer channel and the progress object; the poll
 * step, called again and again with the same task, copies the progress into the row and looks for
 * the answer without waiting. The worker reaches only the channel, the progress and the cancel
 * flag, so workspace state stays with the thread that calls these functions. Once a poll returns
 * Failed or Started the answer is used up and polling has to stop.
 */
#include "app/relocation_task.h"

#include "app/instance_handover.h"
#include "data/translation.h"
#include "platform/paths.h"
#include "platform/threads.h"
#include "workspace/center_session.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

std::optional<std::string> exe_folder() {
    const std::optional<std::string> exe = current_exe_path();
    return exe ? PathRules::parent(*exe) : std::nullopt;
}

void end_failed(WorkspaceState& state, uint64_t id, const std::string& text, NoteNow now) {
    state.activity.fail_task(id, text, state.notes,
                             {state.activity_open, state.current_settings.toast_on_done}, now);
    state.notes.set_status_message(text, now);
}

// The new copy takes the lock and the bus ports as it starts; a copy that could not be started
// leaves both with this process again.
Status hand_over_instance(WorkspaceState& state, const RelocationTask& task,
                          const RelocationFolders& folders) {
    const InstanceHandover handover = release_instance(state);
    Status started = task.start_copy(folders);
    if (!started) take_instance_back(state, handover);
    return started;
}

}  // namespace

std::optional<RelocationTask> begin_relocation_task(WorkspaceState& state,
                                                    const std::string& picked) {
    if (picked.empty()) return std::nullopt;
    // The write's result is dropped, so a session that could not be saved does not stop the move.
    if (state.center_shell) {
        (void)flush_session(state.session_saves, *state.center_shell, state.theme_mode);
    }
    RelocationTask task;
    // The size is not known yet, so the row starts with a total of 1 and the poll replaces it.
    task.id = state.activity.begin_task("Move", tr("Move install directory"), 1);
    task.answer = std::make_shared<Channel<Result<RelocationFolders>>>();
    task.progress = std::make_shared<RelocationProgress>();
    BackgroundTask* row = state.activity.find(task.id);
    std::shared_ptr<std::atomic<bool>> cancel = row ? row->cancel : nullptr;
    // `exe_folder()` runs here on the calling thread; only its result goes along. The channel,
    // progress and cancel flag are shared pointers, so the detached thread may outlive the
    // returned task and the row.
    spawn_named_thread("relocate-install", [answer = task.answer, progress = task.progress, cancel,
                                            current = exe_folder(), picked] {
        answer->send(copy_installation(current, picked, cancel.get(), *progress));
        answer->close();
    }).detach();
    return task;
}

RelocationEnd poll_relocation_task(WorkspaceState& state, const RelocationTask& task,
                                   NoteNow now) {
    if (BackgroundTask* row = state.activity.find(task.id)) {
        // The worker's two counters are read separately, so they may not match. A total of 0
        // becomes 1, and done is capped: 500 done against a total of 400 shows as 400 of 400.
        row->total = std::max<uint64_t>(task.progress->total.load(), 1);
        row->done = std::min(task.progress->done.load(), row->total);
    }
    std::variant<Result<RelocationFolders>, ChannelState> got = task.answer->try_recv();
    if (auto* state_only = std::get_if<ChannelState>(&got)) {
        // Empty means the worker is still busy; another state here means the channel ended without
        // an answer.
        if (*state_only == ChannelState::Empty) return RelocationEnd::Running;
        end_failed(state, task.id, "relocate thread interrupted", now);
        return RelocationEnd::Failed;
    }
    const Result<RelocationFolders>& copied = std::get<Result<RelocationFolders>>(got);
    if (!copied) {
        end_failed(state, task.id, copied.error().message, now);
        return RelocationEnd::Failed;
    }
    if (Status started = hand_over_instance(state, task, *copied); !started) {
        end_failed(state, task.id,
                   tr_named("failed to start from the new location: {e}",
                            {{"e", started.error().message}}),
                   now);
        return RelocationEnd::Failed;
    }
    state.activity.finish_task(task.id, state.notes,
                               {state.activity_open, state.current_settings.toast_on_done}, now);
    state.notes.set_status_message(
        tr_positional("Install copied to: {}\nClose this window and use Tovimar from the new "
                      "location. The old directory can be deleted manually: {}",
                      {copied->target, copied->current}),
        now);
    return RelocationEnd::Started;
}

}  // namespace tovimar
