/*
 * A single thread takes requests from one channel and puts results into another; the object itself
 * only submits, hands out the results and closes both channels.
 */
#include "pane/fingerprint_worker.h"

#include "data/ui_wake.h"
#include "pane/pane_watch.h"
#include "platform/threads.h"

namespace tovimar {

FingerprintWorker::FingerprintWorker()
    : requests_(std::make_shared<Channel<FingerprintRequest>>()),
      results_(std::make_shared<Channel<FingerprintResult>>()) {
    // The thread holds its own shares of the channels and not `this`, so it may outlive the
    // object.
    spawn_named_thread("pane-watch", [requests = requests_, results = results_] {
        std::optional<FingerprintRequest> request = requests->recv();
        while (request) {
            results->send(compute_fingerprint(*request));
            // Requests asked together (both panes at a periodic check) wake the window once.
            std::variant<FingerprintRequest, ChannelState> queued = requests->try_recv();
            if (auto* next = std::get_if<FingerprintRequest>(&queued)) {
                request = std::move(*next);
                continue;
            }
            wake_ui(UiWakeTopic::fingerprints);
            // A closed channel ends the loop; an empty one makes the thread sleep in recv until
            // the next request.
            request = std::get<ChannelState>(queued) == ChannelState::Closed ? std::nullopt
                                                                              : requests->recv();
        }
    }).detach();
}

FingerprintWorker::~FingerprintWorker() {
    // Closing the requests also wakes a thread that sleeps in recv, which then ends.
    requests_->close();
    results_->close();
}

void FingerprintWorker::submit(FingerprintRequest request) { requests_->send(std::move(request)); }

}  // namespace tovimar
