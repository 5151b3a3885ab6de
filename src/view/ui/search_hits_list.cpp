/*
 * Shows the hits of one pane without copying them, holding the pane by shared pointer so the hits
 * it reads stay alive. `show_hits` compares a small key to decide whether anything changed, then
 * resets the hover and the scroll range. Painting, hover and tooltips all turn the scroll value
 * plus a viewport y into a row index, with -1 standing for no row.
 */
#include "view/ui/search_hits_list.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/search_result_row.h"
#include "kit/system_icon_pixmaps.h"
#include "platform/paths.h"
#include "workspace/center_shell.h"

namespace tovimar {

SearchHitsList::SearchHitsList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(search_result_row_height);
    viewport()->setMouseTracking(true);
    // Repaints once the system icons are ready, so rows drawn earlier can pick them up.
    on_system_icons_ready(this, [this] { viewport()->update(); });
}

// The key joins the pane, the address and count of its hits and the search generation, so a new
// search is noticed even if the vector keeps its address and size. It is taken before `pane` is
// moved from. `pane_` is set before the range is updated, because `size` reads it.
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

// The product is computed in 64 bits and capped at INT32_MAX, since a scroll bar takes int and a
// very long list could overflow it.
void SearchHitsList::update_scroll_range() {
    const int64_t content = static_cast<int64_t>(size()) * search_result_row_height;
    const int64_t range = std::max<int64_t>(0, content - viewport()->height());
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<int64_t>(range, INT32_MAX)));
    verticalScrollBar()->setPageStep(viewport()->height());
}

// The check on y matters because a small negative value plus the scroll offset could still land on
// a real row.
int64_t SearchHitsList::row_at(int y) const {
    const int64_t row =
        (static_cast<int64_t>(verticalScrollBar()->value()) + y) / search_result_row_height;
    return y >= 0 && row < static_cast<int64_t>(size()) ? row : -1;
}

void SearchHitsList::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int offset = verticalScrollBar()->value();
    const QRect area = event->rect();
    const SearchResultRowColors colors{palette_qcolor(PaletteToken::Border),
                                       palette_qcolor(PaletteToken::Hover),
                                       palette_qcolor(PaletteToken::Muted)};
    const int rem = fontInfo().pixelSize();
    // Only rows touching the exposed area are drawn. QRect's `bottom` is the last pixel inside,
    // which is why the loop includes `last`.
    const int64_t first = (static_cast<int64_t>(offset) + area.top()) / search_result_row_height;
    const int64_t last = (static_cast<int64_t>(offset) + area.bottom()) / search_result_row_height;
    for (int64_t row = first; row <= last && row < static_cast<int64_t>(size()); ++row) {
        // The offset is subtracted in 64 bits before the cast; what remains is a position near the
        // viewport and fits an int.
        const QRect rect(0, static_cast<int>(row * search_result_row_height - offset),
                         viewport()->width(), search_result_row_height);
        search_result_row(painter, rect, pane_->listing.search_hits[static_cast<size_t>(row)],
                          colors, row == hovered_, rem);
    }
}

void SearchHitsList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The height decides both the page step and how far the list can scroll.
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
        // The help event belongs to the viewport, so its position already suits `row_at`. The
        // tooltip gives the full path, and over empty space an old one is hidden.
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

// Repaints in place of the base class's handling. The hover is cleared because another row may now
// lie under a resting pointer; the next move sets it again.
void SearchHitsList::scrollContentsBy(int, int) {
    hovered_ = -1;
    viewport()->update();
}

}  // namespace tovimar
