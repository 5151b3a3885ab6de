#pragma once
// The workspace controller: it owns the workspace state and the window's root view
// "story-workspace". Every change goes through `update`, which applies it and asks for a refresh;
// requests made in one event-loop turn coalesce into one `refresh`, which does the start-of-frame
// work (pending request, title, width class, deferred dock toggle, session saves) and then syncs
// the views and emits `refreshed`. Child views keep a QPointer to the controller and forward what
// the user does; they own no state.
//
// The root view, top to bottom: the title-bar slot, the toolbar slot, the dock area "main-dock" (left dock,
// "center-shell", preview, bottom dock) and the status-line slot.
//
// Plugging in (one line each in src/workspace/ui/workspace_parts.cpp, which runs at the end of
// construction):
//   workspace.set_title_bar(new TitleBar(&workspace));      // into the title-bar slot
//   workspace.set_toolbar(new Toolbar(&workspace));         // into the toolbar slot
//   workspace.set_status_line(new StatusLine(&workspace));  // into the status-line slot
//   workspace.center_view()->set_leaf_factory(...);          // the pane view of each leaf
//   workspace.dock_area()->set_panel("preview", widget);     // a dock panel by its name
//   workspace.set_pane_event_route(fn);                      // the pane model's events
//   workspace.overlays()->add(OverlayKind::confirm, layer);  // an overlay, in its stacking place
//   workspace.root_listeners()->set_tab_rename_commit(fn);   // a left press ends a tab rename
// Views sync on `refreshed` (cheap when nothing changed). Handlers of `story` actions are rows
// installed by src/workspace/ui/workspace_handlers.cpp; each runs inside `update`.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "pane/pane_jobs.h"
#include "workspace/ui/root_timers.h"
#include "workspace/ui/workspace_inputs.h"
#include "workspace/workspace_state.h"

class QVBoxLayout;

namespace tovimar {

class CenterSplitView;
class DockArea;
class OverlayHost;
class RootListeners;

class StoryWorkspace : public QObject {
    Q_OBJECT

public:
    // Builds the views around `state`, whose pane model and centre area already exist.
    StoryWorkspace(WorkspaceState state, QWidget* view);

    const WorkspaceState& state() const { return state_; }
    void update(const std::function<void(WorkspaceState&)>& change);
    // A change only the calling widget shows (a handle or overlay being dragged): no refresh.
    void update_local(const std::function<void(WorkspaceState&)>& change);

    QWidget* view() const { return view_; }
    DockArea* dock_area() const { return dock_area_; }
    CenterSplitView* center_view() const { return center_view_; }
    // Overlays, floating windows and drag ghosts go here, stacked in their fixed order.
    OverlayHost* overlays() const { return overlays_; }
    RootListeners* root_listeners() const { return root_listeners_; }
    // The seventeen text inputs, hidden until an overlay or form puts one in its layout.
    const WorkspaceInputs& inputs() const { return inputs_; }
    WorkspaceInputs& inputs() { return inputs_; }

    // Puts `widget` into its slot, replacing (and deleting) what was there.
    void set_title_bar(QWidget* widget);
    void set_toolbar(QWidget* widget);
    void set_status_line(QWidget* widget);

    // Runs inside `update` each time the pane model raises an event.
    void set_pane_event_route(std::function<void(WorkspaceState&)> route);

signals:
    void refreshed();
    // A pane's model changed (its view redraws).
    void pane_changed(const QString& pane_id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void request_refresh();
    void schedule_session_saves();
    void follow_settings_close();
    void on_pane_changed(const std::string& pane_id);

    WorkspaceState state_;
    QPointer<QWidget> view_;
    QWidget* title_slot_ = nullptr;
    QWidget* toolbar_slot_ = nullptr;
    QWidget* status_slot_ = nullptr;
    DockArea* dock_area_ = nullptr;
    CenterSplitView* center_view_ = nullptr;
    OverlayHost* overlays_ = nullptr;
    RootListeners* root_listeners_ = nullptr;
    WorkspaceInputs inputs_;
    std::function<void(WorkspaceState&)> pane_event_route_;
    bool refresh_queued_ = false;
    TaskSlot settings_close_;
};

struct WorkspaceStart {
    AppSettings settings;
    ChooserArgs chooser;
    PaneJobs jobs;  // how panes reach their listing and search jobs
    // Starts the instance-bus listener "tovimar-dds"; none, or none given: no bus.
    std::function<std::shared_ptr<DdsListener>()> start_bus;
    // Writes a portable install record when none reads; none given: nothing.
    std::function<void()> record_install;
    std::vector<std::string> notices;  // shown once on the status line at start
    // The overlays shown only on request are built after the window's first frame.
    bool on_request_parts_later = false;
};

// The real listener on the first free bus port; none when no port could be bound.
std::shared_ptr<DdsListener> start_workspace_bus();

// The workspace for a window, built in its fixed order; its view a child of `parent`, the
// controller owned by the view.
StoryWorkspace* build_story_workspace(WorkspaceStart start, QWidget* parent);

}  // namespace tovimar
