#pragma once
// While shell lines, program starts or a configuration reload are on their way, a 40 ms timer
// on the workspace takes their results; it stops when nothing is left to wait for.

namespace tovimar {

class StoryWorkspace;

void install_command_run_poll(StoryWorkspace& workspace);

}  // namespace tovimar
