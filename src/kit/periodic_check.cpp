/*
 * Runs all registered checks from one single-shot timer that is started again with a longer period
 * after each round, while an event filter on the application shortens the period on user input.
 */
#include "kit/periodic_check.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace tovimar {
namespace {

class PeriodicCheck : public QObject {
    Q_OBJECT
public:
    static PeriodicCheck& instance() {
        // The application owns the object and deletes it; the QPointer then turns null, so a later
        // call makes a new one.
        static QPointer<PeriodicCheck> check;
        if (!check) check = new PeriodicCheck();
        return *check;
    }

signals:
    void due();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::Wheel:
                if (period_ > kPeriodicCheckMs) {
                    period_ = kPeriodicCheckMs;
                    // Only a longer wait is cut short: with 30 s left the timer restarts at 5 s,
                    // with 3 s left it runs on, so steady typing cannot keep putting the check
                    // off.
                    if (timer_.remainingTime() > period_) timer_.start(period_);
                }
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    PeriodicCheck() : QObject(QCoreApplication::instance()) {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // Without input the waits are 5, 10, 20, 40 and then 60 s.
            period_ = std::min(period_ * 2, kPeriodicCheckLongestMs);
            timer_.start(period_);
            emit due();
        });
        timer_.start(period_);
        QCoreApplication::instance()->installEventFilter(this);
    }

    QTimer timer_;
    int period_ = kPeriodicCheckMs;
};

}  // namespace

void on_periodic_check(QObject* receiver, std::function<void()> check) {
    // With `receiver` as the context, Qt drops the connection when it is destroyed.
    QObject::connect(&PeriodicCheck::instance(), &PeriodicCheck::due, receiver, std::move(check));
}

}  // namespace tovimar

#include "periodic_check.moc"
