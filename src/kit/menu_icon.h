#pragma once
// The icons of menu entries by action id: one drawing per row of a fixed table (ids in a row share
// it), a generic pane layout for other "layout-" ids and a blank page for any other id, all in the
// current icon style.

#include <QColor>
#include <QPixmap>
#include <string>
#include <string_view>

namespace tovimar {

inline constexpr int kMenuIconPx = 14;

// The id's SVG text, rewritten into the current icon style.
std::string menu_icon_svg(std::string_view action_id);

// `menu_icon_svg` drawn at 14 px in `color`; cached per text, colour and pixel ratio.
QPixmap menu_icon(std::string_view action_id, const QColor& color, qreal device_ratio = 1.0);

}  // namespace tovimar
