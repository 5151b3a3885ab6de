#include "pane/ui/remote_listing_runner.h"

#include <QPointer>
#include <QTimer>

#include "data/channel.h"
#include "data/translation.h"
#include "pane/pane_results.h"
#include "pane/pane_rows.h"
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
    auto* timer = new QTimer(owner);
    timer->setInterval(60);
    pane->jobs.list_remote = [results,
                              timer = QPointer<QTimer>(timer)](RemoteListingRequest request) {
        start_remote_listing_thread(std::move(request), results);
        if (timer) timer->start();
    };
    std::weak_ptr<MidColumnPanel> weak = pane;
    QObject::connect(timer, &QTimer::timeout, timer, [weak, results, timer] {
        const std::shared_ptr<MidColumnPanel> target = weak.lock();
        if (!target) {
            timer->stop();
            return;
        }
        for (RemoteListingResult& result : results->drain()) {
            apply_remote_listing(*target, std::move(result));  // it announces the change
        }
        if (!target->work.remote_loading) timer->stop();
    });
    if (pane->work.remote_loading) start_remote_listing(*pane);
}

}  // namespace tovimar
