#pragma once
// Which text token is drawn on which ground, and how much contrast it needs there; the palettes
// the program builds are brought up to it.

#include <array>

#include "settings/app_palette.h"

namespace tovimar {

struct TextOnGround {
    PaletteToken text;
    PaletteToken ground;
    float minimum;  // WCAG contrast ratio
};

// Body text 4.5:1; `faint` is the dimmed and disabled ink, 3:1. `warn` and `ok` are also drawn
// as words (sizes, rename previews, notices), so they read as text does.
inline constexpr std::array<TextOnGround, 25> text_contrast_table{{
    {PaletteToken::Text, PaletteToken::Bg, 4.5f},
    {PaletteToken::Text, PaletteToken::Surface, 4.5f},
    {PaletteToken::Text, PaletteToken::Chrome, 4.5f},
    {PaletteToken::Text, PaletteToken::Toolbar, 4.5f},
    {PaletteToken::Text, PaletteToken::Raised, 4.5f},
    {PaletteToken::Text, PaletteToken::Sel, 4.5f},
    {PaletteToken::Text, PaletteToken::Page, 4.5f},
    {PaletteToken::Text, PaletteToken::PageCard, 4.5f},
    {PaletteToken::Muted, PaletteToken::Bg, 4.5f},
    {PaletteToken::Muted, PaletteToken::Surface, 4.5f},
    {PaletteToken::Muted, PaletteToken::Chrome, 4.5f},
    {PaletteToken::Muted, PaletteToken::Toolbar, 4.5f},
    {PaletteToken::Muted, PaletteToken::Raised, 4.5f},
    {PaletteToken::Muted, PaletteToken::PageCard, 4.5f},
    {PaletteToken::Faint, PaletteToken::Bg, 3.0f},
    {PaletteToken::Faint, PaletteToken::Surface, 3.0f},
    {PaletteToken::Faint, PaletteToken::Chrome, 3.0f},
    {PaletteToken::Faint, PaletteToken::Raised, 3.0f},
    {PaletteToken::AccentFg, PaletteToken::Accent, 4.5f},
    {PaletteToken::TooltipFg, PaletteToken::TooltipBg, 4.5f},
    {PaletteToken::Warn, PaletteToken::Bg, 4.5f},
    {PaletteToken::Warn, PaletteToken::Surface, 4.5f},
    {PaletteToken::Warn, PaletteToken::Chrome, 4.5f},
    {PaletteToken::Warn, PaletteToken::PageCard, 4.5f},
    {PaletteToken::Ok, PaletteToken::Bg, 4.5f},
}};

// The contrast of the pair as drawn: a translucent ground lies over `bg`.
float drawn_contrast(const AppPalette& palette, const TextOnGround& pair);

// Whether the pair reaches its minimum.
bool legible(const AppPalette& palette, const TextOnGround& pair);

// The danger colour as text on `ground` (drawn over `bg`): moved toward the body text until it
// reads at 4.5:1, for error lines that must be read, not only noticed.
Color readable_error_color(const AppPalette& palette, Color ground);

// Moves every derived text colour that falls short on one of its grounds toward the ink it
// stands for (`muted`, `faint`, `warn` and `ok` toward `text`, `accent-fg` toward black or white)
// until every ground passes.
void mend_text_contrast(AppPalette& palette);

}  // namespace tovimar
