#pragma once
// What the Appearance page offers and how it reads typed values: the token groups of the token
// editor, the accent swatches, the interface languages, the page's hex text and the checks of
// the typed size and colour.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "settings/color.h"

namespace tovimar {

struct AppSettings;

struct TokenGroup {
    std::string_view label;  // English key
    std::vector<std::string_view> tokens;
};

// The 42 palette tokens in the editor's groups and order.
const std::vector<TokenGroup>& token_groups();

inline constexpr std::array<std::string_view, 5> kAccentSwatchTokens{"accent", "ok", "warn",
                                                                    "danger", "folder"};

struct LanguageName {
    std::string_view code;
    std::string_view name;  // in its own language
};
inline constexpr std::array<LanguageName, 7> kLanguageNames{{
    {"en", "English"},
    {"zh-CN", "简体中文"},
    {"zh-TW", "繁體中文"},
    {"de", "Deutsch"},
    {"fr", "Français"},
    {"ja", "日本語"},
    {"ko", "한국어"},
}};

// "#RRGGBB", channels rounded to the nearest byte, with an "AA" pair when the colour is not opaque.
std::string page_hex(Color color);

struct AccentSwatch {
    std::string_view token;
    Color color;
    std::string hex;
    bool marked;  // the accent in use
};

// The swatches of the current family and mode without overrides; the one equal to the accent of
// the settings' palette is marked.
std::vector<AccentSwatch> accent_swatches(const AppSettings& settings);

// A whole number of pixels 14-22, else "enter a size from 14 to 22 px".
Result<float> parse_ui_font_size(std::string_view text);

// A colour `parse_hex_color` reads, as the page's hex text; else "invalid colour: {text}".
Result<std::string> parse_token_hex(std::string_view text);

// True when the override map of the current family and mode holds `token`.
bool token_overridden(const AppSettings& settings, std::string_view token);

}  // namespace tovimar
