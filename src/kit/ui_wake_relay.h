#pragma once
// The UI side of wake_ui: a wake from any thread arrives as `woken(topic)` on the UI thread, at
// most one queued per topic at a time.

#include <QObject>

#include "data/ui_wake.h"

namespace tovimar {

class UiWakeRelay : public QObject {
    Q_OBJECT
public:
    // The application's relay, made on first use as a child of the application object; the hook
    // goes with it.
    static UiWakeRelay& instance();
    ~UiWakeRelay() override;

signals:
    void woken(tovimar::UiWakeTopic topic);

private:
    UiWakeRelay();
};

}  // namespace tovimar
