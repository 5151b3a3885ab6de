#include "workspace/command_runs.h"

#include <mutex>

#include "data/worker_read.h"
#include "platform/threads.h"

namespace tovimar {

void launch_on_worker(CommandRuns& runs, std::string thread, std::function<std::string()> start) {
    runs.launches.push_back(read_on_worker<std::string>(std::move(thread), std::move(start)));
}

void launch_reporting_on_worker(CommandRuns& runs, std::string thread,
                                std::function<std::string(LateStatus late)> start) {
    auto statuses = std::make_shared<Channel<std::string>>();
    // The channel closes once the worker and every copy of its late reporter are gone.
    const std::shared_ptr<void> open_while_held(nullptr, [statuses](void*) { statuses->close(); });
    // A late text waits for the start's own, so that it is never hidden behind it.
    auto starting = std::make_shared<std::recursive_mutex>();
    LateStatus late = [statuses, open_while_held, starting](std::string status) {
        std::lock_guard lock(*starting);
        if (!status.empty()) statuses->send(std::move(status));
    };
    spawn_named_thread(std::move(thread), [start = std::move(start), late = std::move(late),
                                           starting] {
        std::lock_guard lock(*starting);
        late(start(late));
    }).detach();
    runs.launches.push_back(std::move(statuses));
}

}  // namespace tovimar
