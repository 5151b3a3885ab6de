#include "pane/ui/remote_listing_runner.h"

#include "data/translation.h"
#include "pane/pane_results.h"
#include "pane/pane_rows.h"
#include "pane/ui/pane_result_poller.h"
#include "platform/threads.h"
#include "remote/remote_listing.h"

namespace tovimar {
namespace {

void start_remote_listing_thread(RemoteListingRequest request,
                                 std::shared_ptr<Channel<RemoteListingResult>> results) {
    spawn_named_thread("remote-list", [request = std::move(request), results] {
        RemoteListingResult result{request.pane_id, request.generation, request.task};
        result.rows = Error{tr("remote listing thread interrupted")};
        try {
            result.rows = remote_job_list(request.target);
        } catch (...) {
            // The job ended without a listing: the interrupted text stands in for it.
        }
        results->send(std::move(result));
    }).detach();
}

}  // namespace

void attach_remote_listing_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    auto results = std::make_shared<Channel<RemoteListingResult>>();
    const std::function<void()> poll = poll_pane_results<RemoteListingResult>(
        pane, owner, 60, results,
        // It drops a listing that is not the newest and announces the change.
        [](MidColumnPanel& target, RemoteListingResult result) {
            apply_remote_listing(target, std::move(result));
        },
        [](const MidColumnPanel& target) { return target.work.remote_loading; });
    pane->jobs.list_remote = [results, poll](RemoteListingRequest request) {
        start_remote_listing_thread(std::move(request), results);
        poll();
    };
    if (pane->work.remote_loading) start_remote_listing(*pane);
}

}  // namespace tovimar
