/*
 * Places the active tab's split tree as child widgets and turns handle drags into new split
 * shares. A sync drops the widgets of dead panes, walks the tree from path "0" to place leaves and
 * handles, then hides what the walk did not reach. Handles pass their mouse events to the view,
 * which keeps the running drag in the centre shell's split_drag. Leaves and handles stay in maps,
 * so repeated layouts reuse them.
 */
#include "workspace/ui/center_split_view.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "kit/applied_palette.h"
#include "workspace/split_tree.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

// A split's handle: 9 px across, a 1 px line in its middle, the split cursor of its axis. Its
// press never reaches the panes; the press grabs the pointer, so moves and the release come
// here wherever the pointer goes.
class SplitHandle : public QWidget {
public:
    SplitHandle(CenterSplitView* view, const std::string& path, SplitDir axis)
        : QWidget(view), view_(view), path_(path), axis_(axis) {
        setObjectName(QString::fromStdString(
            std::string(axis == SplitDir::h ? "pane-split-h-" : "pane-split-v-") + path));
        setAttribute(Qt::WA_NoMousePropagation);
        setCursor(axis == SplitDir::h ? Qt::SplitHCursor : Qt::SplitVCursor);
    }

    // The clamped share of the last layout; a press hands it on as the share the drag starts from.
    float drawn_share = 0.5f;

protected:
    void paintEvent(QPaintEvent*) override {
        const Color c = current_palette()[PaletteToken::Border];
        QPainter painter(this);
        const QColor line = QColor::fromRgbF(c.r, c.g, c.b, c.a);
        if (axis_ == SplitDir::h) {
            // With 9 px across, width() / 2 is 4, which falls on the one pixel the layout leaves
            // free between the two boxes.
            painter.fillRect(QRect(width() / 2, 0, 1, height()), line);
        } else {
            painter.fillRect(QRect(0, height() / 2, width(), 1), line);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { press(event, 1); }
    // Qt sends this event in place of the second press, so the first press starts a drag as usual
    // and this one resets the split.
    void mouseDoubleClickEvent(QMouseEvent* event) override { press(event, 2); }
    void mouseMoveEvent(QMouseEvent* event) override {
        event->accept();
        // The button state goes along with each move, so a drag whose release never arrived ends
        // at the next move.
        view_->handle_moved(window_pos(event), event->buttons().testFlag(Qt::LeftButton));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() == Qt::LeftButton) view_->handle_released();
    }

private:
    void press(QMouseEvent* event, int clicks) {
        event->accept();
        if (event->button() != Qt::LeftButton) return;
        view_->handle_pressed(path_, axis_, drawn_share, window_pos(event), clicks);
    }
    QPoint window_pos(QMouseEvent* event) const {
        // Window coordinates stay steady during a drag, while the handle's own would shift as the
        // handle moves under the pointer.
        return mapTo(window(), event->position().toPoint());
    }

    CenterSplitView* view_;
    std::string path_;
    SplitDir axis_;
};

namespace {

// Twice this reach plus the 1 px line gives the 9 px handle.
constexpr int kHandleReach = 4;  // the handle overlaps each neighbour by this much

QString placeholder_text(const MidColumnPanel& pane) {
    return QString::fromStdString(pane.id + "\n" + pane.location.current_location);
}

}  // namespace

CenterSplitView::CenterSplitView(StoryWorkspace* workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName("center-shell");
    setMinimumSize(0, 0);
}

void CenterSplitView::set_leaf_factory(LeafFactory factory) {
    factory_ = std::move(factory);
    // The QPointer is null for a widget that Qt has already destroyed, and deleting null does
    // nothing.
    for (auto& [key, leaf] : leaves_) delete leaf.widget.data();
    leaves_.clear();
    sync();
}

QWidget* CenterSplitView::leaf_widget(const MidColumnPanel* pane) const {
    const auto it = leaves_.find(pane);
    return it == leaves_.end() ? nullptr : it->second.widget.data();
}

QWidget* CenterSplitView::leaf_for(const PanePtr& pane) {
    Leaf& leaf = leaves_[pane.get()];
    // The key is a bare address, which a new pane may get after an old one died; comparing the
    // weak pointer keeps the new pane from inheriting the old widget. A widget destroyed elsewhere
    // is made again too.
    if (leaf.pane.lock() != pane || !leaf.widget) {
        delete leaf.widget.data();
        leaf.pane = pane;
        if (factory_) {
            leaf.widget = factory_(pane, this);
        } else {
            auto* label = new QLabel(this);
            label->setObjectName(QString::fromStdString("pane-leaf-" + pane->id));
            label->setAlignment(Qt::AlignCenter);
            label->setProperty("placeholder", true);
            label->setProperty("kitRole", "placeholder");
            leaf.widget = label;
        }
        leaf.widget->setParent(this);
        leaf.widget->setMinimumSize(0, 0);
    }
    // The property marks the label made above, which is what allows the cast. The text is set on
    // each layout because the pane's folder may have changed.
    if (leaf.widget->property("placeholder").toBool()) {
        static_cast<QLabel*>(leaf.widget.data())->setText(placeholder_text(*pane));
    }
    return leaf.widget;
}

void CenterSplitView::sync() {
    for (auto it = leaves_.begin(); it != leaves_.end();) {
        // The map holds panes weakly, so a closed pane is noticed here, at the next sync.
        if (it->second.pane.expired()) {
            delete it->second.widget.data();
            it = leaves_.erase(it);
        } else {
            ++it;
        }
    }
    // Collected afresh by each walk; the two loops below hide the widgets missing from it.
    laid_out_.clear();
    if (workspace_ && workspace_->state().center_shell) {
        lay_out(workspace_->state().center_shell->tree, rect(), "0");
    }
    // Hidden only when left out, so a shown pane keeps its keyboard focus.
    for (auto& [key, leaf] : leaves_) {
        if (leaf.widget && !laid_out_.count(leaf.widget)) leaf.widget->hide();
    }
    for (auto& [name, handle] : handles_) {
        if (!handle) continue;
        if (laid_out_.count(handle)) {
            // Later siblings lie on top in Qt, so without the raise a newly made leaf would cover
            // the handle's overlap.
            handle->raise();
        } else {
            handle->hide();
        }
    }
}

void CenterSplitView::lay_out(const PaneNode& node, QRect box, const std::string& path) {
    if (const PaneLeaf* leaf = node.as_leaf()) {
        const PanePtr pane = workspace_->state().center_shell->pane_entity_by_id(leaf->id);
        // A leaf id without a pane leaves its box empty.
        if (!pane) return;
        QWidget* widget = leaf_for(pane);
        widget->setGeometry(box);
        widget->show();
        laid_out_.insert(widget);
        return;
    }
    const PaneSplit& split = *node.as_split();
    const float share = clamp_split_share(split.ratio);
    const bool across = split.dir == SplitDir::h;
    const int extent = across ? box.width() : box.height();
    // One pixel is set aside for the line: an extent of 801 with a share of 0.5 gives first = 400
    // and second = 801 - 400 - 1 = 400. The lower bound of 0 keeps a box with no room from getting
    // a negative size.
    const int first = std::max(0, static_cast<int>(std::lround(share * (extent - 1))));
    const int second = std::max(0, extent - first - 1);
    QRect first_box = box;
    QRect second_box = box;
    QRect handle_box = box;
    if (across) {
        first_box.setWidth(first);
        // QRect::setLeft keeps the right edge and so changes the width; the width must be set
        // after it.
        second_box.setLeft(box.left() + first + 1);
        second_box.setWidth(second);
        handle_box =
            QRect(box.left() + first - kHandleReach, box.top(), 2 * kHandleReach + 1, box.height());
    } else {
        first_box.setHeight(first);
        second_box.setTop(box.top() + first + 1);
        second_box.setHeight(second);
        handle_box =
            QRect(box.left(), box.top() + first - kHandleReach, box.width(), 2 * kHandleReach + 1);
    }
    lay_out(*split.first, first_box, child_handle_path(path, false));
    lay_out(*split.second, second_box, child_handle_path(path, true));

    const std::string name = (across ? "pane-split-h-" : "pane-split-v-") + path;
    // The key holds axis and path, so a split at the same place reuses its handle. When the axis
    // there changes, another handle is made and sync hides the old one.
    QPointer<SplitHandle>& handle = handles_[name];
    if (!handle) handle = new SplitHandle(this, path, split.dir);
    handle->drawn_share = share;
    handle->setGeometry(handle_box);
    handle->show();
    laid_out_.insert(handle);
}

void CenterSplitView::resizeEvent(QResizeEvent*) { sync(); }

void CenterSplitView::handle_pressed(const std::string& path, SplitDir axis, float share,
                                     QPoint window_pos, int clicks) {
    if (!workspace_) return;
    if (clicks >= 2) {
        workspace_->update([path](WorkspaceState& state) {
            note_center_change(state, state.center_shell->reset_split(path));
        });
        return;
    }
    const float coord = static_cast<float>(axis == SplitDir::h ? window_pos.x() : window_pos.y());
    // The references captured here are used during the call only, unlike the copied path in the
    // reset above.
    workspace_->update_local([&](WorkspaceState& state) {
        state.center_shell->begin_split_drag(path, coord, axis, share);
    });
}

void CenterSplitView::handle_moved(QPoint window_pos, bool left_held) {
    if (!workspace_ || !workspace_->state().center_shell->split_drag) return;
    const bool across = workspace_->state().center_shell->split_drag->axis == SplitDir::h;
    const QWidget* frame = window();
    const float coord = static_cast<float>(across ? window_pos.x() : window_pos.y());
    const float extent = static_cast<float>(across ? frame->width() : frame->height());
    // Reached when the button went up without a release event coming here; the drag ends at its
    // last share.
    if (!left_held) {
        handle_released();
        return;
    }
    bool moved = false;
    workspace_->update_local([&](WorkspaceState& state) {
        moved = state.center_shell->drag_split_to(coord, extent, true).tree;
    });
    // During the drag only this view is laid out again; the update through the workspace comes
    // with the release.
    if (moved) sync();
}

void CenterSplitView::handle_released() {
    // Releases also arrive with no drag running, such as the one that follows a double click's
    // reset.
    if (!workspace_ || !workspace_->state().center_shell->split_drag) return;
    workspace_->update([](WorkspaceState& state) {
        note_center_change(state, state.center_shell->end_split_drag());
    });
}

}  // namespace tovimar
