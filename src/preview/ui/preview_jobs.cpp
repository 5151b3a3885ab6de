#include "preview/ui/preview_jobs.h"

#include <QThreadPool>

namespace tovimar {

namespace {

QThreadPool& preview_pool() {
    // Two threads: a tool run may take seconds, and the next item should not wait behind it.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName("preview-worker");
        made->setMaxThreadCount(2);
        // A job still decoding when the application ends would run on into Qt's teardown (its
        // image plugins and mutexes): queued jobs are dropped and running ones finish first.
        qAddPostRoutine([] {
            pool->clear();
            pool->waitForDone();
        });
        return made;
    }();
    return *pool;
}

}  // namespace

void start_preview_job(std::function<void()> job) { preview_pool().start(std::move(job)); }

}  // namespace tovimar
