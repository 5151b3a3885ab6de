#pragma once
// The Recycle Bin jobs' 60 ms poll: it runs only while a job runs, starting after any refresh
// that left one running.

namespace tovimar {

class StoryWorkspace;

void start_recycle_bin_poll(StoryWorkspace& workspace);

}  // namespace tovimar
