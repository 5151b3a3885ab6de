#pragma once
// One read on a named worker thread whose answer comes back on the UI thread, to a receiver that
// may have gone meanwhile (then the answer is dropped).

#include <QCoreApplication>
#include <QPointer>
#include <functional>
#include <string>
#include <utility>

#include "platform/threads.h"

namespace tovimar {

template <typename T>
void read_then_answer(QObject* receiver, std::string thread_name, std::function<T()> read,
                      std::function<void(T)> answer) {
    QPointer<QObject> guard(receiver);
    spawn_named_thread(std::move(thread_name), [guard = std::move(guard), read = std::move(read),
                                                answer = std::move(answer)]() mutable {
        T value = read();
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [guard = std::move(guard), answer = std::move(answer),
             value = std::move(value)]() mutable {
                if (guard) answer(std::move(value));
            },
            Qt::QueuedConnection);
    }).detach();
}

}  // namespace tovimar
