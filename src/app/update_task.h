#pragma once
// The self-update as the workspace runs it: a check on the "pim-update-check" thread, a download
// verified on the "pim-update-dl" thread, and the swap and restart on request. One update task
// exists at a time: a poll whose task was replaced ends that task and stops.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/update_check.h"
#include "data/channel.h"
#include "ops/notifications.h"

namespace tovimar {

struct WorkspaceState;

struct UpdateEnv {
    UpdateSources sources;
    std::function<UpdateNet(const std::atomic<bool>* cancel)> net = system_update_net;
    std::string version;
    // Starts the swapped program in `folder` after this process has ended.
    std::function<Status(const std::string& exe, const std::string& folder)> restart;
};

// The build's sources, the environment's record address, the real curl and restart.
UpdateEnv system_update_env();

template <typename T>
struct UpdateTaskHandle {
    uint64_t id = 0;
    std::shared_ptr<Channel<T>> answer = std::make_shared<Channel<T>>();
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
};
using UpdateCheckTask = UpdateTaskHandle<UpdateCheckResult>;
using UpdateDownloadTask = UpdateTaskHandle<Result<uint64_t>>;

// Nothing while a check runs or an update is downloading, ready or installing.
std::optional<UpdateCheckTask> begin_update_check(WorkspaceState& state, const UpdateEnv& env);

enum class UpdatePoll { running, ended, download_wanted };
UpdatePoll poll_update_check(WorkspaceState& state, const UpdateCheckTask& task,
                             const UpdateEnv& env, NoteNow now);

// Only when an update is available.
std::optional<UpdateDownloadTask> start_update_download(WorkspaceState& state,
                                                        const UpdateEnv& env);

// True once the task has ended (ready, failed or replaced).
bool poll_update_download(WorkspaceState& state, const UpdateDownloadTask& task, NoteNow now);

enum class ApplyEnd { nothing, failed, restarting };
// Only when an update is ready: the session is written, the program swapped and the restart
// started; then the window is asked to close.
ApplyEnd apply_update(WorkspaceState& state, const UpdateEnv& env);

}  // namespace tovimar
