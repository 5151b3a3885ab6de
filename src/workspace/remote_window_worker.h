#pragma once
// The remote window's actions run here, one at a time, on the thread "remote-window", so the UI
// never waits for a child. An action hands back updates as it goes ("connecting..." first, the
// result last); the window takes them on the UI thread in the order they were made.

#include <functional>
#include <memory>
#include <vector>

#include "ops/notifications.h"

namespace tovimar {

struct WorkspaceState;

using RemoteWindowUpdate = std::function<void(WorkspaceState&, NoteNow)>;
using RemoteWindowEmit = std::function<void(RemoteWindowUpdate)>;

class RemoteWindowWorker {
public:
    RemoteWindowWorker();
    // The thread ends after the action it runs; waiting ones are dropped.
    ~RemoteWindowWorker();
    RemoteWindowWorker(const RemoteWindowWorker&) = delete;
    RemoteWindowWorker& operator=(const RemoteWindowWorker&) = delete;

    void run(std::function<void(const RemoteWindowEmit&)> action);
    std::vector<RemoteWindowUpdate> take_updates();
    // Actions waiting or running, or updates not taken yet.
    bool busy() const;

    struct Shared;  // the queue the thread and the window share

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace tovimar
