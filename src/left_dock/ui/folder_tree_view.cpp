/*
 * Draws the folder tree as fixed-height rows placed by arithmetic from the scroll position, with
 * no child widget per row. sync copies the model's rows, open set and loading set into the view,
 * then resets the scroll range and asks for a repaint. Painting, hit testing and the id queries
 * share row_rect and chevron_rect, so what is drawn and what is pressed stay aligned. A press
 * becomes an id, the id gives back a path, and the path goes to the workspace as a state update;
 * the view never edits its own rows.
 */
#include "left_dock/ui/folder_tree_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "kit/element_builders.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/system_icon_pixmaps.h"
#include "kit/truncate.h"
#include "left_dock/dock_places.h"
#include "platform/paths.h"
#include "workspace/left_dock_steps.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

FolderTreeView::FolderTreeView(StoryWorkspace* workspace, QWidget* parent)
    : QAbstractScrollArea(parent), workspace_(workspace) {
    setObjectName("left-nav-tree");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::ArrowCursor);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(kRowHeight);
    // Rows ask for their icon only while painting, so icons that become ready later need one more
    // repaint to show.
    on_system_icons_ready(this, [this] { viewport()->update(); });
}

void FolderTreeView::sync(const FolderTree& tree, const std::string& active_folder) {
    // The row vector can be very long, so it is copied only when its version moves; the open set,
    // busy marks and highlight are refreshed on each call. A tree still at version 0 equals the
    // initial value and leaves the list empty.
    if (tree.rows_version != rows_version_) {
        rows_ = tree.rows;
        rows_version_ = tree.rows_version;
    }
    open_ = tree.expanded;
    loading_.clear();
    for (const auto& [path, since] : tree.loading) loading_.insert(path);
    highlight_ = PathRules::key(active_folder);
    update_scroll_range();
    viewport()->update();
}

void FolderTreeView::update_scroll_range() {
    // Leaves 4 px of air under the last row. With 100 rows in a 600 px viewport the total is 2804
    // and the bar runs from 0 to 2204; a list that fits gets the range 0 to 0.
    const int total = static_cast<int>(rows_.size()) * kRowHeight + 4;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

void FolderTreeView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    update_scroll_range();
}

QRect FolderTreeView::row_rect(size_t index) const {
    // Viewport coordinates, so a row scrolled out above has a negative top: row 10 scrolled by 100
    // px starts at 10 * 28 - 100 = 180.
    const int top = static_cast<int>(index) * kRowHeight - verticalScrollBar()->value();
    return {6, top, viewport()->width() - 12, kRowHeight};
}

QRect FolderTreeView::chevron_rect(size_t index) const {
    const QRect row = row_rect(index);
    // Each level of depth indents by 16 px: at depth 2 the box starts at 6 + 10 + 32 = 48. The 6
    // px above and below centre the 16 px box in the 28 px row.
    return {row.left() + 10 + 16 * static_cast<int>(rows_[index].depth), row.top() + 6, 16, 16};
}

// Scans all rows by id and answers in viewport coordinates, even for a row that is scrolled out of
// sight. An unknown id gives a null rectangle.
QRect FolderTreeView::rect_of(const QString& id) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (id == qs("nav-" + rows_[i].path)) return row_rect(i);
        if (id == qs("nav-x-" + rows_[i].path)) return chevron_rect(i);
    }
    return {};
}

QString FolderTreeView::id_at(QPoint point) const {
    // With a scroll of 100, y = 30 gives 130 / 28 = row 4. Integer division rounds towards zero,
    // so a point just above the viewport could land in row 0; the test for a negative y rejects
    // it. The x only decides between chevron and row.
    const int index = (point.y() + verticalScrollBar()->value()) / kRowHeight;
    if (point.y() < 0 || index < 0 || static_cast<size_t>(index) >= rows_.size()) return {};
    const std::string& path = rows_[static_cast<size_t>(index)].path;
    return qs((chevron_rect(static_cast<size_t>(index)).contains(point) ? "nav-x-" : "nav-") + path);
}

std::vector<std::pair<QString, QRect>> FolderTreeView::painted_ids() const {
    std::vector<std::pair<QString, QRect>> out;
    const int first = verticalScrollBar()->value() / kRowHeight;
    const int last = (verticalScrollBar()->value() + viewport()->height()) / kRowHeight;
    for (int i = std::max(first, 0); i <= last && static_cast<size_t>(i) < rows_.size(); ++i) {
        const auto index = static_cast<size_t>(i);
        // row_rect counts from the viewport; adding the viewport's position makes the rectangles
        // relative to this widget.
        const QPoint offset = viewport()->pos();
        out.emplace_back(qs("nav-" + rows_[index].path), row_rect(index).translated(offset));
        out.emplace_back(qs("nav-x-" + rows_[index].path), chevron_rect(index).translated(offset));
    }
    return out;
}

void FolderTreeView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const int first = verticalScrollBar()->value() / kRowHeight;
    // Includes the row cut by the lower edge: 600 px unscrolled gives 21, the row from 588 to 616.
    // The loop also stops at the end of the list.
    const int last = (verticalScrollBar()->value() + viewport()->height()) / kRowHeight;
    const QPoint hover = viewport()->mapFromGlobal(QCursor::pos());
    const QColor muted = palette_qcolor(PaletteToken::Muted);
    QFont font = this->font();
    font.setPixelSize(12);
    p.setFont(font);
    for (int i = std::max(first, 0); i <= last && static_cast<size_t>(i) < rows_.size(); ++i) {
        const auto index = static_cast<size_t>(i);
        const TreeRow& row = rows_[index];
        const QRect rect = row_rect(index);
        const bool lit = !highlight_.empty() && paths_equal_loose(row.path, highlight_);
        if (lit || (viewport()->underMouse() && rect.contains(hover))) {
            p.setPen(Qt::NoPen);
            p.setBrush(palette_qcolor(lit ? PaletteToken::Sel : PaletteToken::Hover));
            p.drawRoundedRect(rect, 6, 6);
        }
        const QRect chevron = chevron_rect(index);
        // The drawn icon is 12 px inside the 16 px box, so the area that takes a press is 2 px
        // larger on each side.
        p.drawPixmap(chevron.adjusted(2, 2, -2, -2),
                     stroke_icon(open_.contains(row.path) ? StrokeIcon::chevron_down : StrokeIcon::chevron_right, 12, muted,
                                 devicePixelRatioF()));
        // QRect::right() is the last pixel inside the box, so adding 5 leaves a gap of 4 px.
        const int icon_x = chevron.right() + 5;
        p.drawPixmap(icon_x, rect.top() + 6, system_path_icon(row.path, true, 16));
        int label_x = icon_x + 20;
        if (loading_.contains(row.path)) {
            p.setPen(Qt::NoPen);
            p.setBrush(muted);
            p.drawEllipse(QPointF(rect.right() - 8, rect.center().y() + 0.5), 2.5, 2.5);
        }
        p.setPen(palette_qcolor(PaletteToken::Text));
        // Ends 14 px before the row's right edge, clear of the busy dot, which reaches 10.5 px in
        // from that edge.
        const QRect label(label_x, rect.top(), rect.right() - 14 - label_x, rect.height());
        div_truncate(p, label, Qt::AlignVCenter | Qt::AlignLeft, qs(row.name));
    }
}

void FolderTreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !workspace_) return;
    const QString id = id_at(event->position().toPoint());
    if (id.isEmpty()) return;
    const bool chevron = id.startsWith("nav-x-");
    // Cuts off "nav-x-" (6 characters) or "nav-" (4). The path is a copy of its own, so it stays
    // valid if the update leads to a sync that replaces rows_.
    const std::string path = id.mid(chevron ? 6 : 4).toStdString();
    workspace_->update([&](WorkspaceState& s) {
        if (chevron) {
            toggle_tree_folder(s.left_dock.tree, path, TreeClock::now());
            notify(s.left_dock);
        } else {
            open_dock_place(dock_panes(s), path);
        }
    });
}

}  // namespace tovimar
