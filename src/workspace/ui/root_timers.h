#pragma once
// The window's timer tasks. Every timer is a child of its owner (the workspace), so a gone
// owner ends them all: no routine ever runs on a destroyed workspace. UI thread only.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace tovimar {

// A one-shot task, detached: it does not run when `owner` is gone first.
void start_single_task(QObject* owner, int delay_ms, std::function<void()> routine);

// A held one-shot task: starting it again, clearing it or dropping the slot cancels the one
// waiting.
class TaskSlot {
public:
    TaskSlot() = default;
    TaskSlot(const TaskSlot&) = delete;
    TaskSlot& operator=(const TaskSlot&) = delete;
    ~TaskSlot();

    void start(QObject* owner, int delay_ms, std::function<void()> routine);
    void clear();
    bool pending() const;

private:
    QPointer<QTimer> timer_;
};

}  // namespace tovimar
