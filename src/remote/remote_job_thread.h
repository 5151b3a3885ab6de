#pragma once
// One remote job on its own named thread: the job's single result goes to `deliver`; a job that
// ends without one (it threw) delivers `interrupted` in its place, so its watcher never waits
// forever.

#include <functional>
#include <string>
#include <utility>

#include "platform/threads.h"

namespace tovimar {

template <typename R>
void spawn_remote_job(std::string thread_name, std::function<R()> job, R interrupted,
                      std::function<void(R)> deliver) {
    spawn_named_thread(std::move(thread_name), [job = std::move(job),
                                                interrupted = std::move(interrupted),
                                                deliver = std::move(deliver)]() mutable {
        R result = std::move(interrupted);
        try {
            result = job();
        } catch (...) {
            // No result: the interrupted one stands in for it.
        }
        deliver(std::move(result));
    }).detach();
}

}  // namespace tovimar
