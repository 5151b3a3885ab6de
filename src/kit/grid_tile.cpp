/*
 * Paints one tile in two passes: a rounded background with at most one fill and one ring, then the
 * icon box and the name. The tile's rectangle is the sole source of geometry: the icon box is
 * placed from it and the name cell is measured from the icon box, so moving one moves the other.
 * Opacity is set anew for each part, and the painter is handed back as it came.
 */
#include "kit/grid_tile.h"

#include <QPainter>
#include <QPainterPath>

#include "kit/kit_colors.h"
#include "kit/truncate.h"
#include "kit/applied_palette.h"

namespace tovimar {
namespace {

constexpr int kPadX = 6;
constexpr int kPadY = 8;
constexpr int kGap = 6;
constexpr int kRadius = 8;
constexpr int kIconBoxWidth = 96;
constexpr int kIconBoxHeight = 80;
constexpr int kIconBoxRadius = 6;
constexpr int kIconPx = 48;
constexpr int kLabelPx = 12;

QRect icon_box(const QRect& tile) {
    return {tile.left() + (tile.width() - kIconBoxWidth) / 2, tile.top() + kPadY, kIconBoxWidth,
            kIconBoxHeight};
}

}  // namespace

// QRect::bottom() is the last row inside, hence both + 1. A 112 × 128 tile at 0,0 has its icon box
// on rows 8 to 87, so the name starts at 94 and is 100 wide and 26 high.
QRect grid_tile_name_cell(const QRect& tile) {
    const int top = icon_box(tile).bottom() + 1 + kGap;
    return {tile.left() + kPadX, top, tile.width() - 2 * kPadX, tile.bottom() + 1 - kPadY - top};
}

void grid_tile(QPainter& painter, const QRect& tile, const GridTileLook& look) {
    const RowStates& s = look.states;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(tile);
    QColor fill;
    // One fill wins: drop target over selection over hover. With none of them the colour stays
    // invalid and nothing is filled.
    if (s.drop_target) {
        fill = palette_qcolor(PaletteToken::AccentSoft);
    } else if (s.selected) {
        fill = palette_qcolor(look.active ? PaletteToken::Sel : PaletteToken::SelInactive);
    } else if (look.hovered) {
        fill = palette_qcolor(PaletteToken::Hover);
    }
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    if (fill.isValid()) painter.fillPath(shape, fill);
    // Inset rings; the drop target's replaces the cursor's.
    const qreal ring = s.drop_target ? 1.5 : (s.cursor && look.active) ? 1.0 : 0.0;
    if (ring > 0) {
        painter.setPen(QPen(palette_qcolor(PaletteToken::Accent), ring));
        painter.setBrush(Qt::NoBrush);
        // A pen straddles its path, so half its width is taken off each side to keep the ring
        // inside the tile.
        const qreal in = ring / 2;
        painter.drawRoundedRect(box.adjusted(in, in, -in, -in), kRadius - in, kRadius - in);
    }

    const QRect icons = icon_box(tile);
    painter.setOpacity(s.hidden ? 0.55 : 1.0);
    QPainterPath icon_shape;
    icon_shape.addRoundedRect(QRectF(icons), kIconBoxRadius, kIconBoxRadius);
    painter.fillPath(icon_shape, palette_qcolor(PaletteToken::Surface));
    // center() rounds down for even sizes; the + 1 evens the margins. In a box spanning 8 to 103
    // the centre is 55 and the icon starts at 32, 24 px from either side.
    painter.drawPixmap(QRect(icons.center().x() - kIconPx / 2 + 1,
                             icons.center().y() - kIconPx / 2 + 1, kIconPx, kIconPx),
                       look.icon);

    // setOpacity replaces the icon's value instead of multiplying it; for the name, cut goes
    // before hidden.
    painter.setOpacity(s.cut ? 0.5 : s.hidden ? 0.55 : 1.0);
    QFont font = look.label_font;
    font.setPixelSize(kLabelPx);
    font.setItalic(s.cut);
    painter.setFont(font);
    painter.setPen(
        to_qcolor(look.active && s.selected ? selected_row_text_color() : chrome_text_color()));
    div_truncate(painter, grid_tile_name_cell(tile), Qt::AlignHCenter | Qt::AlignTop, look.name);
    painter.restore();
}

}  // namespace tovimar
