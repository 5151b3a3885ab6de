/*
 * Turns wakes that come in through one hook into a signal sent from the event loop. A flag per
 * topic, set when a wake is queued and cleared at its delivery, folds repeated wakes into one.
 */
#include "kit/ui_wake_relay.h"

#include <QCoreApplication>
#include <QPointer>
#include <array>
#include <atomic>

namespace tovimar {
namespace {

// Set while a wake of the topic is queued and not yet delivered.
std::array<std::atomic<bool>, static_cast<size_t>(UiWakeTopic::places) + 1> queued{};

}  // namespace

UiWakeRelay& UiWakeRelay::instance() {
    static QPointer<UiWakeRelay> relay;
    if (!relay) relay = new UiWakeRelay();
    return *relay;
}

UiWakeRelay::UiWakeRelay() : QObject(QCoreApplication::instance()) {
    set_ui_wake_hook([this](UiWakeTopic topic) {
        // Test and set are one atomic step, so of two threads waking the same topic together one
        // queues.
        if (queued[static_cast<size_t>(topic)].exchange(true)) return;
        QMetaObject::invokeMethod(
            this,
            [this, topic] {
                // Cleared before the signal: a wake raised while the listeners run queues a new
                // delivery instead of being lost.
                queued[static_cast<size_t>(topic)].store(false);
                emit woken(topic);
            },
            Qt::QueuedConnection);
    });
}

UiWakeRelay::~UiWakeRelay() { set_ui_wake_hook({}); }

}  // namespace tovimar
