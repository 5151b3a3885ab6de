#pragma once
// The one worker "pane-watch" that computes the panes' folder fingerprints in the order asked, so
// that a huge folder or a stalled network mount never holds up the window. Results wait in a
// channel for the UI thread, woken once the worker has no request left.

#include <memory>

#include "data/channel.h"
#include "pane/pane_jobs.h"

namespace tovimar {

class FingerprintWorker {
public:
    FingerprintWorker();
    // The thread ends once it has finished the request it is on; it is not waited for.
    ~FingerprintWorker();
    FingerprintWorker(const FingerprintWorker&) = delete;
    FingerprintWorker& operator=(const FingerprintWorker&) = delete;

    void submit(FingerprintRequest request);
    Channel<FingerprintResult>& results() { return *results_; }

private:
    std::shared_ptr<Channel<FingerprintRequest>> requests_;
    std::shared_ptr<Channel<FingerprintResult>> results_;
};

}  // namespace tovimar
