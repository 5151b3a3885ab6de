#pragma once
// The Activity popover "activity-popover": a 380 px card at the window's bottom right (8 px from
// the right edge, its bottom 36 px above the window's, plus where the user dragged it by its
// header "ac-head"), shown while the workspace's `activity_open` is set. Header: "Activity",
// "ac-cancel-all", "ac-clear-history" (History tab only), "ac-open-bottom", "ac-close". Tabs
// "ac-tab-0" (Running · n) and "ac-tab-1" (History). Body "activity-body", at most 400 px high,
// never taller than the window leaves room for, and scrolling: the running tasks' cards, or the
// history newest first under day headers with Undo and Redo where the stacks point. It is not
// modal: the window stays usable around it.

#include <QPointer>
#include <string>

#include "kit/overlay_layer.h"

class QScrollArea;
class QVBoxLayout;

namespace tovimar {

class ActivityTabButton;
class KitButton;
class StoryWorkspace;
struct WorkspaceState;

class ActivityPopover : public OverlayPanel {
public:
    static constexpr int kWidth = 380;
    static constexpr int kRight = 8;
    static constexpr int kBottom = 36;

    ActivityPopover(StoryWorkspace* workspace, QWidget* parent);

    void sync();
    // How often the body was built anew, for tests.
    size_t builds() const { return builds_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild_body(const WorkspaceState& state);
    void add_running(const WorkspaceState& state);
    void add_history(const WorkspaceState& state);
    void place();
    // The body's height for what its rows want and what fits in the window.
    void fit_body();

    QPointer<StoryWorkspace> workspace_;
    QWidget* head_ = nullptr;
    KitButton* clear_history_ = nullptr;
    ActivityTabButton* tabs_[2] = {nullptr, nullptr};
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::string shown_key_;
    size_t builds_ = 0;
    int body_wanted_ = 0;
};

void install_activity_popover(StoryWorkspace& workspace);

}  // namespace tovimar
