/*
 * Connects a pane's listing requests to worker threads. A request starts a thread that answers
 * into a shared channel, and the poll function carries each LocalListing from there into
 * apply_local_listing.
 */
#include "pane/ui/local_listing_runner.h"

#include "pane/pane_rows.h"
#include "pane/ui/pane_result_poller.h"

namespace tovimar {

void attach_local_listing_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    auto results = std::make_shared<Channel<LocalListing>>();
    const std::function<void()> poll = poll_pane_results<LocalListing>(
        pane, owner, 30, results,
        // It announces the change.
        [](MidColumnPanel& target, LocalListing listing) {
            apply_local_listing(target, std::move(listing));
        },
        [](const MidColumnPanel& target) {
            return target.listing.local.task != nullptr || !target.tree.loading.empty();
        });
    // The job keeps its own copies of the channel pointer and the poll function, so both outlast
    // this call.
    pane->jobs.list_local = [results, poll](LocalListingRequest request) {
        start_local_listing_thread(std::move(request), results);
        poll();
    };
    // A read asked for before the runner existed never answers: ask again.
    pane->listing.local.task.reset();
    request_local_reread(*pane);
}

}  // namespace tovimar
