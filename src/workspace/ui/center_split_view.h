#pragma once
// The centre area: the active tab's split tree laid out as boxes, one leaf widget per pane and a
// 9 px handle on each split ("pane-split-h-{path}" / "pane-split-v-{path}") that takes 1 px of
// layout and overlaps each neighbour by 4 px. Dragging a handle moves the share against the
// whole window; a double click centres it; releasing the button anywhere ends the drag.
//
// Leaf widgets come from the leaf factory, made once per pane and kept while the pane lives;
// without a factory each leaf shows its pane id and folder.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "workspace/center_shell.h"

namespace tovimar {

class StoryWorkspace;
class SplitHandle;

using LeafFactory = std::function<QWidget*(const PanePtr& pane, QWidget* parent)>;

class CenterSplitView : public QWidget {
    Q_OBJECT

public:
    CenterSplitView(StoryWorkspace* workspace, QWidget* parent = nullptr);  // "center-shell"

    // Replaces every leaf widget made so far.
    void set_leaf_factory(LeafFactory factory);

    // Lays the tree out again from the workspace state.
    void sync();

    // The widget showing the pane, none while the pane is not laid out.
    QWidget* leaf_widget(const MidColumnPanel* pane) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SplitHandle;
    struct Leaf {
        std::weak_ptr<MidColumnPanel> pane;
        QPointer<QWidget> widget;
    };

    QWidget* leaf_for(const PanePtr& pane);
    void lay_out(const PaneNode& node, QRect box, const std::string& path);
    void handle_pressed(const std::string& path, SplitDir axis, float share, QPoint window_pos,
                        int clicks);
    void handle_moved(QPoint window_pos, bool left_held);
    void handle_released();

    QPointer<StoryWorkspace> workspace_;
    LeafFactory factory_;
    std::map<const MidColumnPanel*, Leaf> leaves_;
    std::map<std::string, QPointer<SplitHandle>> handles_;
    std::set<const QWidget*> laid_out_;
};

}  // namespace tovimar
