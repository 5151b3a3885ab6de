#include "kit/after_first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace tovimar {
namespace {

class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget* window, std::function<void()> job)
        : QObject(window), window_(window), job_(std::move(job)) {
        qApp->installEventFilter(this);
        // A window that never paints (started minimised) still gets the job.
        QTimer::singleShot(kLatest, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
            run();
        } else if (type == QEvent::Paint && !queued_ && in_window(watched)) {
            queued_ = true;
            QTimer::singleShot(0, this, [this] {
                // The frame reaches the screen before the job's work begins. The sync handles
                // the events that came meanwhile: a key among them runs the job, and this goes.
                const QPointer<AfterFirstFrame> alive(this);
                QGuiApplication::sync();
                if (alive) run();
            });
        }
        return false;
    }

private:
    static constexpr std::chrono::seconds kLatest{3};

    bool in_window(QObject* object) const {
        return object->isWidgetType() && static_cast<QWidget*>(object)->window() == window_;
    }

    void run() {
        if (!job_) return;
        qApp->removeEventFilter(this);
        std::function<void()> job = std::move(job_);
        job_ = nullptr;
        job();
        deleteLater();
    }

    QPointer<QWidget> window_;
    std::function<void()> job_;
    bool queued_ = false;
};

}  // namespace

void run_after_first_frame(QWidget* window, std::function<void()> job) {
    new AfterFirstFrame(window, std::move(job));
}

}  // namespace tovimar
