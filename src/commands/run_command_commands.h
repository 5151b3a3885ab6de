#pragma once
// The run-command prompt: ";" opens it plainly, ":" in capture mode. The typed line is expanded
// with the selected items and runs elevated ("!" first), in a terminal (shells), or as a
// "Command" task on its own "shell-cmd" thread whose result the workspace polls every 40 ms.

#include "commands/state_handlers.h"
#include "workspace/workspace_state.h"

namespace tovimar {

inline constexpr int kCommandRunPollMs = 40;

void open_run_command_prompt(WorkspaceState& state, bool capture);

// The prompt's text changed: the completions follow.
void set_run_command_text(WorkspaceState& state, std::string text);

// Closes the prompt and runs its line (an empty one only says "command input cancelled").
void submit_run_command(WorkspaceState& state);

// Takes the results of finished shell lines and started programs; true when any arrived.
bool take_command_runs(WorkspaceState& state);

// ";" and ":".
StateHandlerRows run_command_handler_rows();

}  // namespace tovimar
