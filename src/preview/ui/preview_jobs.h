#pragma once
// The preview's worker: file reads, tool runs and image decoding run on a small pool of named
// threads, and each result comes back to the UI thread, dropped when `context` is gone by then.
// Callers compare a key to drop results for items no longer shown.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>

namespace tovimar {

void start_preview_job(std::function<void()> job);

template <typename T>
void run_preview_job(QObject* context, std::function<T()> work, std::function<void(T)> done) {
    // The guard is read on the UI thread only: the result is posted to the application object.
    auto job = [guard = QPointer<QObject>(context), work = std::move(work),
                done = std::move(done)]() mutable {
        auto result = std::make_shared<T>(work());
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [guard, done = std::move(done), result] {
                if (guard) done(std::move(*result));
            },
            Qt::QueuedConnection);
    };
    start_preview_job(std::move(job));
}

}  // namespace tovimar
