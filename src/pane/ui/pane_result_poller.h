#pragma once
// The UI half of a pane's background job: a timer of the owner polls the job's channel and hands
// each result to the pane on the UI thread, while the pane still waits for one; or, for a job
// whose worker wakes the UI once its result is sent, the wake alone takes it.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "data/channel.h"
#include "data/ui_wake.h"
#include "kit/ui_wake_relay.h"
#include "pane/mid_column_panel.h"

namespace tovimar {

// Starts polling `results` every `interval_ms` (the returned function restarts it after a job is
// started); each result goes to `apply`. The timer stops once `waiting` says the pane waits for
// nothing, or when the pane or `owner` is gone.
template <typename Result>
std::function<void()> poll_pane_results(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner,
                                        int interval_ms, std::shared_ptr<Channel<Result>> results,
                                        std::function<void(MidColumnPanel&, Result)> apply,
                                        std::function<bool(const MidColumnPanel&)> waiting) {
    auto* timer = new QTimer(owner);
    timer->setInterval(interval_ms);
    std::weak_ptr<MidColumnPanel> weak = pane;
    QObject::connect(timer, &QTimer::timeout, timer, [weak, results, timer, apply, waiting] {
        const std::shared_ptr<MidColumnPanel> target = weak.lock();
        if (!target) {
            timer->stop();
            return;
        }
        for (Result& result : results->drain()) apply(*target, std::move(result));
        if (!waiting(*target)) timer->stop();
    });
    return [timer = QPointer<QTimer>(timer)] {
        if (timer) timer->start();
    };
}

// Each wake of `topic` hands the results waiting in `results` to `apply`, while the pane and
// `owner` live.
template <typename Result>
void take_pane_results_when_woken(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner,
                                  UiWakeTopic topic, std::shared_ptr<Channel<Result>> results,
                                  std::function<void(MidColumnPanel&, Result)> apply) {
    std::weak_ptr<MidColumnPanel> weak = pane;
    QObject::connect(&UiWakeRelay::instance(), &UiWakeRelay::woken, owner,
                     [weak, topic, results, apply](UiWakeTopic woken) {
                         if (woken != topic) return;
                         const std::shared_ptr<MidColumnPanel> target = weak.lock();
                         if (!target) return;
                         for (Result& result : results->drain()) apply(*target, std::move(result));
                     });
}

}  // namespace tovimar
