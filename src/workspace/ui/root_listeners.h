#pragma once
// The window's root listeners, as one application event filter over the workspace's window:
// every press writes a "click" log line and gives the keyboard focus back to the root (unless the
// pressed widget takes focus by click); a left press commits an open tab rename; pointer moves
// carry the drag ghosts and drive a file drag between panes and a moving overlay, and Ctrl or
// Shift turn that drag's copy or move as they go down or up; a left release ends the overlay's
// move.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>

#include "workspace/workspace_state.h"

class QKeyEvent;
class QMimeData;
class QMouseEvent;

namespace tovimar {

class StoryWorkspace;

class RootListeners : public QObject {
public:
    // Installs itself on the application; removed when the workspace goes.
    explicit RootListeners(StoryWorkspace* workspace);

    // Run inside `update` on a left press while a tab's rename input is open (a press on that
    // input itself keeps it open).
    void set_tab_rename_commit(std::function<void(WorkspaceState&)> commit);

    // Runs the drag out of the window (taking the data) and gives what the target did; a real
    // `QDrag` unless replaced.
    using DragRunner = std::function<Qt::DropAction(QMimeData* data, const QPixmap& ghost)>;
    void set_drag_runner(DragRunner runner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(QWidget* target, const QMouseEvent& event, QPointF pos);
    void moved(const QMouseEvent& event, QPointF pos);
    void released(const QMouseEvent& event);
    void drag_out(const QMouseEvent& event, QPointF pos);
    // Ctrl or Shift pressed or released during a drag of pane items.
    void drag_keys_changed(const QKeyEvent& event);

    QPointer<StoryWorkspace> workspace_;
    std::function<void(WorkspaceState&)> tab_rename_commit_;
    DragRunner drag_runner_;
    bool dragging_out_ = false;
    quint64 last_timestamp_ = 0;
    int last_type_ = 0;
};

// What a drop reported, as the log's effect number: move 2, copy 1, anything else 0.
int drop_effect_number(Qt::DropAction action);

// The click line's text: "button=left x=10 y=20 clicks=1 ctrl=false shift=false alt=false".
std::string click_log_text(const QMouseEvent& event, QPointF window_pos);

}  // namespace tovimar
