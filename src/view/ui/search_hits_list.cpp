#include "view/ui/search_hits_list.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "data/text_format.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/system_icon_pixmaps.h"
#include "platform/paths.h"
#include "workspace/center_shell.h"

namespace tovimar {

namespace {

constexpr int kRowHeight = 24;

// A hit: its kind's icon, the name, the folder it lies in (muted) and the size at the right.
void paint_hit(QPainter& painter, const QRect& row, const IndexHit& hit, bool hovered) {
    if (hovered) painter.fillRect(row, palette_qcolor(PaletteToken::Hover));
    const QRect r = row.adjusted(8, 0, -8, 0);
    // The panes' 16 px icons, drawn at 14.
    painter.drawPixmap(QRect(r.left(), r.top() + (r.height() - 14) / 2, 14, 14),
                       system_path_icon(hit.path, hit.is_dir, 16));
    const QString size = hit.is_dir ? QString() : qs(format_size(hit.size));
    const QFontMetrics metrics = painter.fontMetrics();
    QRect text = r.adjusted(22, 0, -(metrics.horizontalAdvance(size) + 12), 0);
    const QString name = qs(PathRules::last_component(hit.path));
    const int name_width = std::min(metrics.horizontalAdvance(name), text.width());
    painter.setPen(palette_qcolor(PaletteToken::Text));
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(name, Qt::ElideRight, text.width()));
    text.setLeft(text.left() + name_width + 10);
    painter.setPen(palette_qcolor(PaletteToken::Muted));
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(qs(PathRules::parent(hit.path).value_or("")),
                                        Qt::ElideMiddle, text.width()));
    painter.drawText(r, Qt::AlignVCenter | Qt::AlignRight, size);
}

}  // namespace

SearchHitsList::SearchHitsList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(kRowHeight);
    viewport()->setMouseTracking(true);
    on_system_icons_ready(this, [this] { viewport()->update(); });
}

void SearchHitsList::show_hits(std::shared_ptr<MidColumnPanel> pane) {
    const Key key = pane ? Key{pane.get(), pane->listing.search_hits.data(),
                               pane->listing.search_hits.size(), pane->work.search_generation}
                         : Key{};
    if (key == key_) return;
    pane_ = std::move(pane);
    key_ = key;
    hovered_ = -1;
    update_scroll_range();
    viewport()->update();
}

size_t SearchHitsList::size() const { return pane_ ? pane_->listing.search_hits.size() : 0; }

QString SearchHitsList::row_name(size_t row) const {
    return row < size() ? qs(PathRules::last_component(pane_->listing.search_hits[row].path))
                        : QString();
}

void SearchHitsList::update_scroll_range() {
    const int64_t content = static_cast<int64_t>(size()) * kRowHeight;
    const int64_t range = std::max<int64_t>(0, content - viewport()->height());
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<int64_t>(range, INT32_MAX)));
    verticalScrollBar()->setPageStep(viewport()->height());
}

int64_t SearchHitsList::row_at(int y) const {
    const int64_t row = (static_cast<int64_t>(verticalScrollBar()->value()) + y) / kRowHeight;
    return y >= 0 && row < static_cast<int64_t>(size()) ? row : -1;
}

void SearchHitsList::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int offset = verticalScrollBar()->value();
    const QRect area = event->rect();
    const int64_t first = (static_cast<int64_t>(offset) + area.top()) / kRowHeight;
    const int64_t last = (static_cast<int64_t>(offset) + area.bottom()) / kRowHeight;
    for (int64_t row = first; row <= last && row < static_cast<int64_t>(size()); ++row) {
        const QRect rect(0, static_cast<int>(row * kRowHeight - offset), viewport()->width(),
                         kRowHeight);
        paint_hit(painter, rect, pane_->listing.search_hits[static_cast<size_t>(row)],
                  row == hovered_);
    }
}

void SearchHitsList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    update_scroll_range();
}

void SearchHitsList::mouseMoveEvent(QMouseEvent* event) {
    const int64_t row = row_at(static_cast<int>(event->position().y()));
    if (row != hovered_) {
        hovered_ = row;
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void SearchHitsList::leaveEvent(QEvent* event) {
    hovered_ = -1;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

bool SearchHitsList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int64_t row = row_at(help->pos().y());
        if (row >= 0) {
            QToolTip::showText(help->globalPos(),
                               qs(pane_->listing.search_hits[static_cast<size_t>(row)].path),
                               viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void SearchHitsList::scrollContentsBy(int, int) {
    hovered_ = -1;
    viewport()->update();
}

}  // namespace tovimar
