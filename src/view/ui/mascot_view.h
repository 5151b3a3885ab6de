#pragma once
// The mascot in the window: its sprite and bubble above the toast stack, the frame step on every
// refresh and, only while something moves, every 16 ms; the companion task (every 500 ms, 50 ms
// while a counting-down bubble shows its bar) that ends when the mascot is off; pointer moves
// over the window for its look; and the notifications it takes from the toast stack.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "view/model/companion_state.h"

namespace tovimar {

class MascotBubble;
class MascotHitArea;
class MascotSprite;
class StoryWorkspace;
class SystemAppearanceWatch;

class MascotView : public QObject {
public:
    explicit MascotView(StoryWorkspace* workspace);
    ~MascotView() override;

    // The start-of-frame work: live anchors, inputs, the frame step; then the widgets.
    void frame();

    MascotSprite* sprite() const { return sprite_; }
    MascotBubble* bubble() const { return bubble_; }
    // How many frames the 16 ms timer ran, for tests and the benchmark.
    size_t timed_frames() const { return timed_frames_; }
    bool frame_timer_active() const { return frame_timer_.isActive(); }
    bool task_active() const { return task_timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync(MonoTime now);
    void ensure_task();
    void run_task();
    float window_width() const;

    QPointer<StoryWorkspace> workspace_;
    MascotSprite* sprite_ = nullptr;
    MascotHitArea* hit_ = nullptr;
    MascotBubble* bubble_ = nullptr;
    QTimer frame_timer_;
    QTimer task_timer_;
    // The desktop's "reduce motion": read once at start, then followed as the desktop announces it.
    bool reduced_motion_ = false;
    bool motion_announced_ = false;
    std::unique_ptr<SystemAppearanceWatch> motion_watch_;
    size_t timed_frames_ = 0;
    bool raised_ = false;
};

// Builds the mascot for the workspace: its state from the settings, its widgets, its relay.
MascotView* install_mascot(StoryWorkspace& workspace);

}  // namespace tovimar
