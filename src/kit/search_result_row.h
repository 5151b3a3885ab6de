#pragma once
// A row of the bottom dock's "Search results" list, painted: a list of 50,000 hits paints only the
// rows on screen. Icon, name, path (secondary colour) and size, each cut with an ellipsis.

#include <QColor>

#include "search/index_hit.h"

class QPainter;
class QRect;

namespace tovimar {

inline constexpr int search_result_row_height = 32;

struct SearchResultRowColors {
    QColor border;     // the line under the row
    QColor hover;      // the background under the pointer
    QColor secondary;  // path and size
};

// Paints `hit` into `row` (full width, `search_result_row_height` high) at the window's base text
// size `rem` px; `hovered` while the pointer is over it.
void search_result_row(QPainter& painter, const QRect& row, const IndexHit& hit,
                       const SearchResultRowColors& colors, bool hovered, int rem);

}  // namespace tovimar
