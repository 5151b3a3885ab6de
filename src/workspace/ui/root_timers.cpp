/*
 * Runs delayed routines on timers owned by a QObject, either detached or held in a slot with at
 * most one waiting.
 */
#include "workspace/ui/root_timers.h"

namespace tovimar {

void start_single_task(QObject* owner, int delay_ms, std::function<void()> routine) {
    QTimer::singleShot(delay_ms, owner, std::move(routine));
}

TaskSlot::~TaskSlot() { clear(); }

void TaskSlot::start(QObject* owner, int delay_ms, std::function<void()> routine) {
    clear();
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, routine = std::move(routine)] {
        // Deletion is deferred, so the timer and this lambda outlive the routine even when it
        // starts the slot again.
        timer->deleteLater();
        routine();
    });
    timer->start(delay_ms);
    timer_ = timer;
}

void TaskSlot::clear() {
    if (timer_) {
        timer_->stop();
        timer_->deleteLater();
    }
    timer_.clear();
}

// False by the time the routine runs, since a single-shot timer stops before it signals.
bool TaskSlot::pending() const { return timer_ && timer_->isActive(); }

}  // namespace tovimar
