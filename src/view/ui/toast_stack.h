#pragma once
// The toast cards "toast-stack" at the window's bottom right (360 px wide, 16 px from the right
// edge, its bottom 44 px above the window's), oldest at the top, growing upwards. Each card
// "toast-{id}" shows its kind's icon, the title, the body, "toast-undo-{id}" when the toast
// reports an undoable operation, the close button "toast-x-{id}" and, except for errors, a 2 px
// countdown bar. The workspace's ageing loop refreshes the window every 100 ms while toasts
// exist; a refresh that leaves the same cards only repaints their bars.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "ops/notifications.h"

namespace tovimar {

class StoryWorkspace;

class ToastStack : public QWidget {
public:
    static constexpr int kWidth = 360;
    static constexpr int kRight = 16;
    static constexpr int kBottom = 44;

    ToastStack(StoryWorkspace* workspace, QWidget* parent);

    void sync();
    // The instant the cards' bars are drawn for, read once per refresh.
    MonoTime frame_time() const { return frame_time_; }
    // How often the cards were built anew (not only repainted), for tests.
    size_t builds() const { return builds_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild(const std::vector<Toast>& toasts);
    void place();

    QPointer<StoryWorkspace> workspace_;
    std::vector<uint64_t> shown_ids_;
    std::vector<QWidget*> cards_;
    MonoTime frame_time_{};
    size_t builds_ = 0;
};

void install_toast_stack(StoryWorkspace& workspace);

}  // namespace tovimar
