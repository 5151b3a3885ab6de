#pragma once
// A tile of a file pane's grid view, painted: a 96 × 80 icon box over the name, with the row's
// selection, cursor, cut, hidden and drop-target looks.

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "pane/row_states.h"

class QPainter;

namespace tovimar {

inline constexpr int grid_tile_width = 112;
inline constexpr int grid_tile_height = 128;

struct GridTileLook {
    QString name;
    QPixmap icon;  // 48 px
    RowStates states;
    bool active = false;   // the tile's pane is the active pane
    bool hovered = false;  // the pointer is over the tile
    QFont label_font;      // the file-list font; drawn at 12 px
};

// Paints `look` into `tile` (`grid_tile_width` × `grid_tile_height`).
void grid_tile(QPainter& painter, const QRect& tile, const GridTileLook& look);

// Where a tile's name is drawn, for the rename input laid over it.
QRect grid_tile_name_cell(const QRect& tile);

}  // namespace tovimar
