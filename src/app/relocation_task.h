#pragma once
// The move of the installation as a task of the activity list: the session is written first,
// the copy runs on the "relocate-install" thread with its bytes as progress, and once it is
// whole this process lets its instance lock and bus go and starts the new copy. A failure ends
// on the status line and this process keeps running with its lock and bus.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/relocation.h"
#include "data/channel.h"
#include "ops/notifications.h"

namespace tovimar {

struct WorkspaceState;

struct RelocationTask {
    uint64_t id = 0;
    std::shared_ptr<Channel<Result<RelocationFolders>>> answer;
    std::shared_ptr<RelocationProgress> progress;
    // Starts the new copy; the default is `start_relocated_copy`.
    std::function<Status(const RelocationFolders&)> start_copy = start_relocated_copy;
};

// Starts the task ("Move install directory") for the folder the user picked; an empty pick
// does nothing.
std::optional<RelocationTask> begin_relocation_task(WorkspaceState& state,
                                                    const std::string& picked);

enum class RelocationEnd { Running, Failed, Started };

// Takes the copy's answer when there is one. Started: the new copy runs and this one should
// close its window.
RelocationEnd poll_relocation_task(WorkspaceState& state, const RelocationTask& task,
                                   NoteNow now);

}  // namespace tovimar
