#pragma once
// The pane's context menus as popup menus: the row menu, the background menu of the list and the
// system menus shown instead while `use_system_menu` is on. Entries act on the pane and, through
// the controller, on the workspace; what a verb leaves to the window (a dialog, another menu,
// the application picker, a layout change) is done here.

#include <QPoint>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "pane/mid_column_panel.h"

class QMenu;
class QWidget;

namespace tovimar {

class StoryWorkspace;

struct PaneMenuHost {
    std::shared_ptr<MidColumnPanel> pane;
    QPointer<StoryWorkspace> controller;
    QPointer<QWidget> parent;  // the menus' parent; dialogs open over its window
};

// Fills a new menu named "pane-row-menu" for the entry (the open-with list waited for at most
// 800 ms) and opens it at `global`.
void popup_row_menu(const PaneMenuHost& host, const std::string& path, bool is_dir, QPoint global);

// "pane-background-menu" for the pane's current folder.
void popup_background_menu(const PaneMenuHost& host, QPoint global);

// The menu of a folder of the path bar ("path-folder-menu"): the pane's items outside the file
// scope; "compress" compresses that folder beside it. None for a remote or archive location; the
// system menu of the folder while that is chosen.
void popup_folder_menu(const PaneMenuHost& host, const std::string& folder, QPoint global);

// The system menus ("shell-item-menu", "shell-background-menu"). No path writes "no path", a
// folder that is gone "directory does not exist: {}" to the error stream; (0, 0) means the
// pointer's position.
void show_shell_context_menu(const PaneMenuHost& host, const std::vector<std::string>& paths,
                             QPoint global);
void show_shell_background_menu(const PaneMenuHost& host, const std::string& folder,
                                QPoint global);

// The entries of the row menu into `menu` (what `popup_row_menu` shows).
void build_row_menu(QMenu& menu, const PaneMenuHost& host, const std::string& path, bool is_dir);

}  // namespace tovimar
