#pragma once
// The workspace's operation timers: the pump every 300 ms (the first run 300 ms after the start)
// and the 100 ms toast-ageing loop, which runs only while toasts exist.

namespace tovimar {

class StoryWorkspace;

void start_op_pump_timers(StoryWorkspace& workspace);

}  // namespace tovimar
