/*
 * Connects a pane's archive listing job to its view through a channel: the job starts a thread
 * that is given the channel, then starts the polling that applies each listing to the pane.
 */
#include "pane/ui/archive_listing_runner.h"

#include "pane/pane_rows.h"
#include "pane/ui/pane_result_poller.h"

namespace tovimar {

void attach_archive_listing_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    auto results = std::make_shared<Channel<ArchiveListing>>();
    const std::function<void()> poll = poll_pane_results<ArchiveListing>(
        pane, owner, 15, results,
        // It drops a listing that is not the newest and announces the change.
        [](MidColumnPanel& target, ArchiveListing listing) {
            apply_archive_listing(target, std::move(listing));
        },
        [](const MidColumnPanel& target) { return target.work.archive_listing_task != nullptr; });
    pane->jobs.list_archive = [results, poll](ArchiveListingRequest request) {
        start_archive_listing_thread(std::move(request), results);
        poll();
    };
    // Comes last, as a restart can reach the runner only once the job is installed.
    restart_archive_listing(*pane);
}

}  // namespace tovimar
