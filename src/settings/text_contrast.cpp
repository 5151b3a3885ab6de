/*
 * Measures text tokens against their grounds and shifts the ones that read too poorly. Colours are
 * flattened to opaque before they are compared, because a contrast ratio is only meaningful for
 * what ends up on screen. `mend_text_contrast` rewrites the palette in place, testing each token
 * against all its table rows through `legible`; `readable_error_color` leaves the palette alone
 * and returns a colour.
 */
#include "settings/text_contrast.h"

#include <cmath>

namespace tovimar {
namespace {

// Blends by the colour's own alpha: at 0.25 the result is a quarter colour and three quarters
// ground. `ground` must already be opaque, as its alpha is discarded.
Color opaque_on(Color color, Color ground) {
    return with_alpha(mix_colors(ground, with_alpha(color, 1.0f), color.a), 1.0f);
}

bool passes_everywhere(const AppPalette& palette, PaletteToken text) {
    for (const TextOnGround& pair : text_contrast_table) {
        if (pair.text == text && !legible(palette, pair)) return false;
    }
    return true;
}

// Where a short-falling text token is moved: the body text for the softer inks, else the
// extreme on the side of the ground it already stands on.
Color mend_target(const AppPalette& palette, PaletteToken text) {
    if (text == PaletteToken::Muted || text == PaletteToken::Faint || text == PaletteToken::Warn ||
        text == PaletteToken::Ok) {
        return palette[PaletteToken::Text];
    }
    const Color ground = text == PaletteToken::AccentFg ? palette[PaletteToken::Accent]
                                                        : palette[PaletteToken::TooltipBg];
    // Text darker than its ground goes to black, otherwise to white, so the ink never has to cross
    // the ground's own brightness.
    return relative_luminance(palette[text]) < relative_luminance(ground) ? black_color
                                                                          : white_color;
}

}  // namespace

float drawn_contrast(const AppPalette& palette, const TextOnGround& pair) {
    const Color bg = with_alpha(palette[PaletteToken::Bg], 1.0f);
    const Color ground = opaque_on(palette[pair.ground], bg);
    return contrast_ratio(opaque_on(palette[pair.text], ground), ground);
}

// Because of the rounding, 4.496 counts as 4.50 and passes, while 4.494 counts as 4.49 and fails.
bool legible(const AppPalette& palette, const TextOnGround& pair) {
    // Compared as ratios are told, to two decimals: white on the default accent is 4.50.
    return std::round(drawn_contrast(palette, pair) * 100.0f) / 100.0f >= pair.minimum;
}

Color readable_error_color(const AppPalette& palette, Color ground) {
    const Color opaque_ground = opaque_on(ground, with_alpha(palette[PaletteToken::Bg], 1.0f));
    const Color start = opaque_on(palette[PaletteToken::Danger], opaque_ground);
    const Color text = opaque_on(palette[PaletteToken::Text], opaque_ground);
    // Step 0 tries the danger colour unchanged and step 20 is the body text itself; the first ink
    // to pass stays closest to danger.
    for (int step = 0; step <= 20; ++step) {
        const Color ink = mix_colors(start, text, static_cast<float>(step) / 20.0f);
        if (contrast_ratio(ink, opaque_ground) >= 4.5f) return ink;
    }
    return text;
}

void mend_text_contrast(AppPalette& palette) {
    for (const PaletteToken text :
         {PaletteToken::Muted, PaletteToken::Faint, PaletteToken::Warn, PaletteToken::Ok,
          PaletteToken::AccentFg, PaletteToken::TooltipFg}) {
        const Color start = palette[text];
        const Color target = mend_target(palette, text);
        // A token that passes already is never touched, as the test runs before the first mix.
        // Each mix starts again from `start`, so step 10 is exactly halfway. After step 20 the
        // token equals its target, whether or not that passes; `Text` itself is not adjusted here.
        for (int step = 1; step <= 20 && !passes_everywhere(palette, text); ++step) {
            palette[text] = mix_colors(start, target, static_cast<float>(step) / 20.0f);
        }
    }
}

}  // namespace tovimar
