#include "pane/ui/local_listing_runner.h"

#include <QPointer>
#include <QTimer>

#include "data/channel.h"
#include "pane/pane_rows.h"

namespace tovimar {

void attach_local_listing_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    auto results = std::make_shared<Channel<LocalListing>>();
    auto* timer = new QTimer(owner);
    timer->setInterval(30);
    pane->jobs.list_local = [results,
                             timer = QPointer<QTimer>(timer)](LocalListingRequest request) {
        start_local_listing_thread(std::move(request), results);
        if (timer) timer->start();
    };
    std::weak_ptr<MidColumnPanel> weak = pane;
    QObject::connect(timer, &QTimer::timeout, timer, [weak, results, timer] {
        const std::shared_ptr<MidColumnPanel> target = weak.lock();
        if (!target) {
            timer->stop();
            return;
        }
        for (LocalListing& listing : results->drain()) {
            apply_local_listing(*target, std::move(listing));  // it announces the change
        }
        if (!target->listing.local.task) timer->stop();
    });
    // A read asked for before the runner existed never answers: ask again.
    pane->listing.local.task.reset();
    request_local_reread(*pane);
}

}  // namespace tovimar
