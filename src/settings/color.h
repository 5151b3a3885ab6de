#pragma once
// Colours as the palette and the window chrome use them: RGBA channels in 0..1, their hex texts,
// mixing, WCAG luminance and contrast, and the HSL lightness the chrome rules compare.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

// 0xRRGGBB with alpha 1.
Color color_from_rgb(uint32_t rgb);

inline const Color black_color{0, 0, 0, 1};
inline const Color white_color{1, 1, 1, 1};

// "#rrggbb" or "#rrggbbaa" (either case) after trimming blanks; none for anything else.
std::optional<Color> parse_hex_color(std::string_view text);

// The colour the fraction `t` of the way from `a` to `b`, alpha included.
Color mix_colors(Color a, Color b, float t);

Color with_alpha(Color color, float alpha);

// The L of HSL: the mean of the largest and smallest channel.
float color_lightness(Color color);

// WCAG 2 relative luminance and contrast ratio; alpha is ignored.
float relative_luminance(Color color);
float contrast_ratio(Color a, Color b);

// #121216 on backgrounds whose luminance is above 0.45, else white.
Color contrast_text_color(Color background);

// "#RRGGBB": each channel to 0..255, halves away from zero, upper-case; alpha dropped.
std::string color_to_hex(Color color);

// "#rrggbbaa" in lower case, alpha kept.
std::string color_to_hex_alpha(Color color);

}  // namespace tovimar
