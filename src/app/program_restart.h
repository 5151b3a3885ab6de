#pragma once
// Starting the program again, elevated or normally, with the arguments it was started with. The
// session is written and the instance lock and bus are let go first, so the new copy takes them;
// a start that failed or was declined takes both back and this process keeps running.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/instance_handover.h"
#include "data/channel.h"
#include "ops/notifications.h"
#include "platform/result.h"

namespace tovimar {

// The ways of starting the new copy; tests put their own in.
struct RestartStarters {
    // Waits until the elevated copy runs or was declined: run on a worker.
    std::function<bool(const std::vector<std::string>& args)> elevated;
    std::function<Status(const std::vector<std::string>& args)> normal;
};

// pkexec through `relaunch_elevated`; a detached copy of the own executable in its folder.
RestartStarters standard_restart_starters();

struct ProgramRestart {
    bool elevated = false;
    std::shared_ptr<Channel<bool>> started;  // true once the new copy runs
    InstanceHandover handover;
};

// Writes the session, lets the lock and bus go and starts the new copy (the elevated one on the
// "admin-relaunch" thread).
ProgramRestart begin_program_restart(WorkspaceState& state, bool elevated,
                                     const RestartStarters& starters);

enum class RestartEnd { Running, Failed, Started };

// Started: the new copy runs and this window should close. Failed: the lock and bus are back,
// the status says so and an elevated restart leaves `run_as_administrator` off.
RestartEnd poll_program_restart(WorkspaceState& state, const ProgramRestart& restart, NoteNow now);

}  // namespace tovimar
