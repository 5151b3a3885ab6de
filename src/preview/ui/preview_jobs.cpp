#include "preview/ui/preview_jobs.h"

#include <QThreadPool>

namespace tovimar {

void start_preview_job(std::function<void()> job) {
    // Two threads: a tool run may take seconds, and the next item should not wait behind it.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName("preview-worker");
        made->setMaxThreadCount(2);
        return made;
    }();
    pool->start(std::move(job));
}

}  // namespace tovimar
