#pragma once
// The left dock, panel "left-dock" of the dock area. Below a 900 px window: the rail "rail-{i}"
// (Desktop, Home, Downloads, the active pane's drive, remote connections, Recycle Bin). From
// 900 px: the tab strip "left-dock-tabs" ("dock-tab-0..2", "left-dock-collapse") over the Places,
// Tree or Apps body. It syncs from the workspace's dock model on each refresh.

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QStackedWidget;

namespace tovimar {

class DockRowList;
class FolderTreeView;
class PlacesPage;
class StoryWorkspace;
struct LeftDockModel;

inline constexpr int kDockWideFrom = 900;

class LeftDockShell : public QWidget {
public:
    explicit LeftDockShell(StoryWorkspace* workspace, QWidget* parent = nullptr);

    void sync();

private:
    QWidget* build_rail();
    QWidget* build_tabs();
    QWidget* build_apps();
    void sync_wide(const LeftDockModel& dock);

    QPointer<StoryWorkspace> workspace_;
    QStackedWidget* layouts_ = nullptr;  // the rail, then the wide layout
    QStackedWidget* bodies_ = nullptr;   // Places, Tree, Apps
    std::array<QWidget*, 3> tab_buttons_{};
    PlacesPage* places_ = nullptr;
    FolderTreeView* tree_ = nullptr;
    DockRowList* apps_rows_ = nullptr;
    QLabel* apps_hint_ = nullptr;
    uint64_t synced_revision_ = ~uint64_t{0};
};

// Builds the shell into the workspace's dock area.
void install_left_dock_views(StoryWorkspace& workspace);

}  // namespace tovimar
