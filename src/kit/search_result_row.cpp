/*
 * Paints one hit straight into the caller's painter, without a widget. The columns are worked out
 * first, from both edges inwards, and then the icon and the three texts are drawn into them. The
 * painter's state is saved at the start and restored at the end, so the fonts and pens set here
 * don't reach whatever is painted next.
 */
#include "kit/search_result_row.h"

#include <QPainter>
#include <cmath>

#include "data/text_format.h"
#include "kit/font_px.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/system_icon_pixmaps.h"
#include "kit/truncate.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

constexpr int icon_px = 16;
constexpr int size_width = 80;

}  // namespace

void search_result_row(QPainter& painter, const QRect& row, const IndexHit& hit,
                       const SearchResultRowColors& colors, bool hovered, int rem) {
    painter.save();
    if (hovered) painter.fillRect(row, colors.hover);
    // Drawn after the hover fill, which would cover it; inner leaves this pixel line out.
    painter.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), colors.border);
    const int pad = int(std::lround(0.75 * rem));
    const int gap = int(std::lround(0.5 * rem));
    const QRect inner = row.adjusted(pad, 0, -pad, -1);
    // In a 32 px row starting at y 0, inner has its centre at 15, so the icon starts at 8 and has
    // 8 px above and below.
    painter.drawPixmap(QRect(inner.left(), inner.center().y() - icon_px / 2 + 1, icon_px, icon_px),
                       system_path_icon(hit.path, hit.is_dir, icon_px));
    // Name and path share what the icon and the size leave, half each.
    const int left = inner.left() + icon_px + gap;
    // QRect::right() is the last pixel inside, hence the + 1. With a row 800 px wide at x 0 and a
    // rem of 16, left is 36, size_left is 708 and flexible is 656, so name and path get 328 each.
    const int size_left = inner.right() + 1 - size_width;
    const int flexible = std::max(0, size_left - gap - left - gap);
    const QRect name(left, inner.top(), flexible / 2, inner.height());
    // Takes the odd pixel when flexible doesn't halve evenly.
    const QRect path(name.right() + 1 + gap, inner.top(), flexible - flexible / 2, inner.height());
    const QRect size(size_left, inner.top(), size_width, inner.height());

    painter.setFont(font_at_px(painter.font(), 12, painter.device()));
    painter.setPen(palette_qcolor(PaletteToken::Text));
    std::string shown_name = PathRules::last_component(hit.path);
    // Keeps the name column filled for a path that yields no last component.
    if (shown_name.empty()) shown_name = hit.path;
    div_truncate(painter, name, Qt::AlignVCenter | Qt::AlignLeft, qs(shown_name));
    painter.setFont(font_at_px(painter.font(), 11.5, painter.device()));
    painter.setPen(colors.secondary);
    div_truncate(painter, path, Qt::AlignVCenter | Qt::AlignLeft, qs(hit.path));
    div_truncate(painter, size, Qt::AlignVCenter | Qt::AlignRight,
                 qs(format_size_short(hit.size, hit.is_dir)));
    painter.restore();
}

}  // namespace tovimar
