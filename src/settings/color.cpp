/*
 * Converts colours between packed integers, hex texts and float channels, and judges their
 * lightness and contrast. Parsing goes through `hex_digit` and writing through `channel_byte`,
 * while `contrast_ratio` and `contrast_text_color` both build on `relative_luminance`. Nothing
 * here keeps state, and only the text writers clamp channels.
 */
#include "settings/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/utf8.h"

namespace tovimar {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping keeps the result within 0..255, so two hex digits hold it; 0.5 gives 127.5, which
// rounds to 128.
int channel_byte(float value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Undoes the sRGB curve, since luminance is summed in linear light: 0.5 becomes about 0.214.
float linear_channel(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

Color color_from_rgb(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            1.0f};
}

std::optional<Color> parse_hex_color(std::string_view text) {
    text = trim_white_space(text);
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    // Both lengths are even, so `text[i + 1]` below stays in range; with six digits the preset 255
    // leaves alpha at 1.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = hex_digit(text[i]);
        const int low = hex_digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i / 2] = high * 16 + low;
    }
    return Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

// `t` is not clamped, so values outside 0..1 run past `a` or `b`.
Color mix_colors(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color with_alpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

float color_lightness(Color color) {
    const float high = std::max({color.r, color.g, color.b});
    const float low = std::min({color.r, color.g, color.b});
    return (high + low) / 2.0f;
}

float relative_luminance(Color color) {
    return 0.2126f * linear_channel(color.r) + 0.7152f * linear_channel(color.g) +
           0.0722f * linear_channel(color.b);
}

float contrast_ratio(Color a, Color b) {
    const float la = relative_luminance(a);
    const float lb = relative_luminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color contrast_text_color(Color background) {
    return relative_luminance(background) > 0.45f ? color_from_rgb(0x121216) : white_color;
}

std::string color_to_hex(Color color) {
    // The `#`, six digits and the closing zero fill the 8 bytes exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel_byte(color.r), channel_byte(color.g),
                  channel_byte(color.b));
    return text;
}

std::string color_to_hex_alpha(Color color) {
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", channel_byte(color.r),
                  channel_byte(color.g), channel_byte(color.b), channel_byte(color.a));
    return text;
}

}  // namespace tovimar
