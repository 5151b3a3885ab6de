#pragma once
// The process-wide style every built-in line icon is drawn in: the stroke width, square or round
// line ends and the folder drawing. Icon texts carry stroke-width="1.75" (or "1") and round caps
// and joins literally; `styled_svg_text` rewrites them into the current style, once per text and
// style.

#include <cstdint>
#include <string>

#include "data/app_settings.h"

namespace tovimar {

struct IconStyle {
    float stroke = 1.75f;
    uint8_t folder = 2;  // 0 filled, 1 duotone, 2 outline
    bool round = true;
    bool operator==(const IconStyle&) const = default;
};

// Folder "filled" 0, "duotone" 1, anything else 2; round ends unless the cap is "square".
IconStyle icon_style_of(const IconStyleConfig& config);

IconStyle current_icon_style();

// Stores the style; a changed one empties the rewritten texts. True when it changed.
bool apply_icon_style(const IconStyleConfig& config);

// The text in the current style.
std::string styled_svg_text(const std::string& svg);

// The folder drawing of a folder style (0 filled, 1 duotone, 2 outline), not styled yet.
std::string folder_svg_text(uint8_t folder);

// The folder drawing of the current folder style, styled.
std::string folder_icon_svg_text();

}  // namespace tovimar
