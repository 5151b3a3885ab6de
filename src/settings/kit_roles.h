#pragma once
// The widget kit's colour roles that the application palette decides: each role key of the kit's
// theme files takes one palette token, or the readable text colour on that token.

#include <span>
#include <string_view>

#include "settings/app_palette.h"

namespace tovimar {

struct KitRoleSource {
    std::string_view key;
    PaletteToken token;
    bool contrast = false;  // `contrast_text_color` of the token instead of the token
};

std::span<const KitRoleSource> palette_kit_roles();

Color kit_role_color(const AppPalette& palette, const KitRoleSource& role);

}  // namespace tovimar
