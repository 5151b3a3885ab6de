#pragma once
// The context menus of the dock's rows ("context-menu-{row id}"): rename, the "Color" submenu
// with its swatch grid, "Move to", ungroup, delete, launch and remove; and the one-entry
// "New group" menu of the blank areas.

#include <QPoint>
#include <QPointer>

#include "left_dock/dock_rows.h"

class QWidget;

namespace tovimar {

class StoryWorkspace;

// `tree` is the tree the row belongs to.
void exec_dock_row_menu(QPointer<StoryWorkspace> workspace, const SidebarNodes& tree,
                        const DockRow& row, QPoint global, QWidget* parent);

void exec_new_group_menu(QPointer<StoryWorkspace> workspace, DockTab tree, QPoint global,
                         QWidget* parent);

}  // namespace tovimar
