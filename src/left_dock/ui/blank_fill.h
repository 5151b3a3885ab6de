#pragma once
// The blank area below a tab's rows ("left-dock-blank-fill", "left-places-blank-fill"): at least
// 48 px high, and a right click there offers "New group" for the tab's tree.

#include <QPointer>
#include <QWidget>

#include "left_dock/left_dock_model.h"

namespace tovimar {

class StoryWorkspace;

class BlankFill : public QWidget {
public:
    BlankFill(QPointer<StoryWorkspace> workspace, const QString& id, DockTab tree, QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<StoryWorkspace> workspace_;
    DockTab tree_;
};

}  // namespace tovimar
