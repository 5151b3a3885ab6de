#pragma once
// The line icon of each menu item id of the pane menus; the generic page for ids without one.

#include <string_view>

#include "kit/stroke_icon.h"

namespace tovimar {

StrokeIcon menu_item_icon(std::string_view item_id);

}  // namespace tovimar
