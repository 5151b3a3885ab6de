#pragma once
// One run of the workspace's 300 ms pump: the operation worker's events, the finished undos and
// redos, then the instance-bus messages (the inbox, then the drop folder), then the overlays' and
// a drag's disk reads. What needs the window (raising it, closing it, the clipboard) comes in as
// callbacks, so the rules run without one.

#include <functional>
#include <string>

#include "app/dds_listener.h"
#include "ops/notifications.h"
#include "platform/result.h"
#include "workspace/workspace_state.h"

namespace tovimar {

struct PumpWindow {
    std::function<void()> raise;  // to the front and activated, even over other applications
    std::function<void()> quit;   // the window closes as when the user closes it
    std::function<Status(const std::string& path)> copy_path;  // a one-file list to copy
};

struct BusSources {
    DdsInbox* inbox = nullptr;  // none when no bus port could be bound
    std::string drop_dir;       // empty: no drop folder is read
    // True when files may have been dropped since the last read; none: the folder is read on
    // every run.
    std::function<bool()> drop_changed;
};

// True when anything was handled (the window then redraws).
bool run_op_pump(WorkspaceState& state, const BusSources& bus, const PumpWindow& window,
                 NoteNow now);

}  // namespace tovimar
