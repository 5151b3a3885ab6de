#pragma once
// The tab context menu "context-menu-ws-workspace-tabs-row": rename, pin, duplicate, the "Tint"
// submenu with its swatch grid, close and close others, all acting on one tab.

#include <QPoint>

class QMenu;
class QWidget;

namespace tovimar {

class StoryWorkspace;

// Opens the menu for tab `target` at `global_pos`; it deletes itself when closed.
QMenu* open_tab_menu(StoryWorkspace* workspace, size_t target, QPoint global_pos, QWidget* parent);

}  // namespace tovimar
