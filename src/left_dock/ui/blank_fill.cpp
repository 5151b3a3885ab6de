/*
 * An empty widget that fills the space under a tab's rows and passes its right clicks, with its
 * tree, to the "New group" menu.
 */
#include "left_dock/ui/blank_fill.h"

#include <QContextMenuEvent>

#include "left_dock/ui/dock_row_menus.h"

namespace tovimar {

BlankFill::BlankFill(QPointer<StoryWorkspace> workspace, const QString& id, DockTab tree, QWidget* parent)
    : QWidget(parent), workspace_(std::move(workspace)), tree_(tree) {
    setObjectName(id);
    setMinimumHeight(48);
}

void BlankFill::contextMenuEvent(QContextMenuEvent* event) {
    exec_new_group_menu(workspace_, tree_, event->globalPos(), this);
}

}  // namespace tovimar
