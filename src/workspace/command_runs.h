#pragma once
// What the workspace waits for from the command lines it started: each shell line's result
// (one "shell-cmd" thread per line, tied to its task) and the status texts of programs started
// on workers (console programs, elevated shells, openers), and a configuration read again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/channel.h"
#include "data/yazi_config.h"
#include "ops/shell_command.h"

namespace tovimar {

struct ShellRun {
    uint64_t task_id = 0;
    std::shared_ptr<Channel<ShellCommandResult>> result;  // closes when its thread ends
};

struct CommandRuns {
    std::vector<ShellRun> shells;
    std::vector<std::shared_ptr<Channel<std::string>>> launches;  // status texts of each
    std::shared_ptr<Channel<YaziConfig>> config_reload;             // yazi.toml read again
    bool pending() const { return !shells.empty() || !launches.empty() || config_reload; }
};

// Runs `start` on a worker named `thread`; the status text it gives reaches the status line
// through `runs.launches`.
void launch_on_worker(CommandRuns& runs, std::string thread, std::function<std::string()> start);

// Hands a status text that comes after the start returned (a launcher that failed later) to the
// status line; callable from any thread.
using LateStatus = std::function<void(std::string status)>;

// As launch_on_worker; `start` also gets a LateStatus, and the launch is waited for until the
// last copy of it is gone. An empty text says nothing.
void launch_reporting_on_worker(CommandRuns& runs, std::string thread,
                                std::function<std::string(LateStatus late)> start);

}  // namespace tovimar
