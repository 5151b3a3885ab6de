/*
 * Flattens the theme's palette tokens into a QPalette. Each token is laid over the window
 * background and comes out opaque, and one loop then fills the same roles for the active, inactive
 * and disabled groups. Only the text ink and the selection colours differ between groups, and a
 * few edge roles depend on whether the palette is dark.
 */
#include "kit/app_qpalette.h"

#include "kit/kit_colors.h"

namespace tovimar {
namespace {

// Qt paints palette colours without compositing, so a translucent token is laid on the ground
// it would be drawn over.
QColor opaque_over(Color color, Color ground) {
    // The token's alpha is spent as the mixing weight, so the colour enters the mix at full alpha,
    // otherwise its translucency would count twice. The outer with_alpha keeps the result opaque
    // even if the ground is not.
    return to_qcolor(with_alpha(mix_colors(ground, with_alpha(color, 1.0f), color.a), 1.0f));
}

}  // namespace

QPalette application_qpalette(const AppPalette& p) {
    using T = PaletteToken;
    const auto c = [&](T token) { return opaque_over(p[token], p[T::Bg]); };
    QPalette q;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor ink = disabled ? c(T::Faint) : c(T::Text);
        q.setColor(group, QPalette::Window, c(T::Bg));
        q.setColor(group, QPalette::WindowText, ink);
        q.setColor(group, QPalette::Base, c(T::Raised));
        q.setColor(group, QPalette::AlternateBase, c(T::Surface));
        q.setColor(group, QPalette::Text, ink);
        q.setColor(group, QPalette::PlaceholderText, c(T::Muted));
        q.setColor(group, QPalette::Button, c(T::Surface));
        q.setColor(group, QPalette::ButtonText, ink);
        q.setColor(group, QPalette::BrightText, c(T::Danger));
        // Fill and text switch together: a disabled selection takes the inactive fill and keeps
        // the faint ink, since AccentFg is only paired with the accent fill.
        q.setColor(group, QPalette::Highlight, disabled ? c(T::SelInactive) : c(T::Accent));
        q.setColor(group, QPalette::HighlightedText, disabled ? ink : c(T::AccentFg));
        q.setColor(group, QPalette::ToolTipBase, c(T::TooltipBg));
        q.setColor(group, QPalette::ToolTipText, c(T::TooltipFg));
        q.setColor(group, QPalette::Link, c(T::Accent));
        q.setColor(group, QPalette::LinkVisited, c(T::Accent));
        // Qt styles draw bevels and frames from Light through Shadow, so these follow the border
        // tokens, with different picks for dark and light palettes.
        q.setColor(group, QPalette::Light, c(p.dark ? T::BorderStrong : T::Raised));
        q.setColor(group, QPalette::Midlight, c(T::Border));
        q.setColor(group, QPalette::Mid, c(T::BorderStrong));
        q.setColor(group, QPalette::Dark, c(p.dark ? T::Chrome : T::BorderStrong));
        q.setColor(group, QPalette::Shadow, p.dark ? QColor(0, 0, 0) : c(T::FileBd));
    }
    return q;
}

}  // namespace tovimar
