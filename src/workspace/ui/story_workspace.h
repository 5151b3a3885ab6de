#pragma once
// The workspace controller: it owns the workspace state and its view. Every change goes through
// `update`, which applies it and asks for a refresh; requests made in one event-loop turn
// coalesce into one `refreshed` signal, on which the views sync. Child views keep a QPointer to
// the controller and forward what the user does; they own no state.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "workspace/workspace_state.h"

namespace tovimar {

class StoryWorkspace : public QObject {
    Q_OBJECT

public:
    StoryWorkspace(WorkspaceState state, QWidget* view);

    const WorkspaceState& state() const { return state_; }
    void update(const std::function<void(WorkspaceState&)>& change);

    // The workspace's view: its root widget "workspace-root" and, inside it, the centre
    // "workspace-center" that the panes fill.
    QWidget* view() const { return view_; }
    QWidget* center() const { return center_; }

signals:
    void refreshed();

private:
    void refresh();

    WorkspaceState state_;
    QPointer<QWidget> view_;
    QPointer<QWidget> center_;
    bool refresh_queued_ = false;
};

// The workspace for a window: its state from `settings`, its view a child of `parent`, the
// controller owned by the view.
StoryWorkspace* build_story_workspace(AppSettings settings, QWidget* parent);

}  // namespace tovimar
