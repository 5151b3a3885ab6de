#include "pane/ui/remote_op_runner.h"

#include <atomic>

#include "data/translation.h"
#include "pane/pane_results.h"
#include "pane/ui/pane_result_poller.h"
#include "remote/remote_job_thread.h"

namespace tovimar {

void attach_remote_op_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    auto results = std::make_shared<Channel<RemoteOpResult>>();
    // Jobs on their way; the timer runs until each has answered.
    auto running = std::make_shared<std::atomic<int>>(0);
    const std::function<void()> poll = poll_pane_results<RemoteOpResult>(
        pane, owner, 50, results,
        [running](MidColumnPanel& target, RemoteOpResult result) {
            running->fetch_sub(1);
            apply_remote_op_result(target, result);
        },
        [running](const MidColumnPanel&) { return running->load() > 0; });
    pane->jobs.remote_op = [results, running, poll](RemoteOpRequest request) {
        running->fetch_add(1);
        spawn_remote_job<RemoteOpResult>(
            "remote-op", std::move(request.job), RemoteOpFailure{tr(kRemoteOpInterrupted)},
            [results](RemoteOpResult result) { results->send(std::move(result)); });
        poll();
    };
}

}  // namespace tovimar
