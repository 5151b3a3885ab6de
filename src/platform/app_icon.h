#pragma once
// The program's icon (assets/icons/tovimar.svg), carried inside the program so that registering
// an installation can install it for the desktop's menus.

#include <string_view>

namespace tovimar {

std::string_view app_icon_svg();

}  // namespace tovimar
