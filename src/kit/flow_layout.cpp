/*
 * Keeps layout items in order and wraps them in arrange(), which serves both measuring for a width
 * and real placement, so the two can't disagree.
 */
#include "kit/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace tovimar {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent) { setSpacing(spacing); }

// Deletes the layout items; their widgets belong to the parent widget.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int line_height = 0;
    for (QLayoutItem* item : items_) {
        const QSize hint = item->sizeHint();
        // QRect::right() is x + width - 1, hence the + 1. With width 100, spacing 8 and 40 px
        // items, the third would end at 136 and wraps. A line's first item never wraps, even if
        // too wide.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += line_height + spacing();
            line_height = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spacing();
        line_height = std::max(line_height, hint.height());
    }
    // The top margin is already part of y.
    return y + line_height - rect.y() + contentsMargins().bottom();
}

}  // namespace tovimar
