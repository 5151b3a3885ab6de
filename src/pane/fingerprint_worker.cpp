#include "pane/fingerprint_worker.h"

#include "data/ui_wake.h"
#include "pane/pane_watch.h"
#include "platform/threads.h"

namespace tovimar {

FingerprintWorker::FingerprintWorker()
    : requests_(std::make_shared<Channel<FingerprintRequest>>()),
      results_(std::make_shared<Channel<FingerprintResult>>()) {
    spawn_named_thread("pane-watch", [requests = requests_, results = results_] {
        while (std::optional<FingerprintRequest> request = requests->recv()) {
            results->send(compute_fingerprint(*request));
            wake_ui(UiWakeTopic::fingerprints);
        }
    }).detach();
}

FingerprintWorker::~FingerprintWorker() {
    requests_->close();
    results_->close();
}

void FingerprintWorker::submit(FingerprintRequest request) { requests_->send(std::move(request)); }

}  // namespace tovimar
