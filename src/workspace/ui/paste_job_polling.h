#pragma once
// Copy, move and drop jobs answer on channels: while any runs, the workspace takes their
// messages every 40 ms, and remote downloads' every 80 ms; no timer runs while there are none.

namespace tovimar {

class StoryWorkspace;

void start_paste_job_polling(StoryWorkspace& workspace);

}  // namespace tovimar
