#include "workspace/command_runs.h"

#include "data/worker_read.h"

namespace tovimar {

void launch_on_worker(CommandRuns& runs, std::string thread, std::function<std::string()> start) {
    runs.launches.push_back(read_on_worker<std::string>(std::move(thread), std::move(start)));
}

}  // namespace tovimar
