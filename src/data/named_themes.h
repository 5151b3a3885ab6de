#pragma once
// Named window-chrome themes: eight colours saved under a name with a colour mode, the four
// built-in themes, the repairs loading applies to them and the colour-text parser.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json_strict.h"

namespace tovimar {

struct AppSettings;

// Each a "#rrggbb" text, kept with the letter case it was stored in.
struct ThemeColors {
    std::string titlebar;
    std::string toolbar;
    std::string divider;
    std::string background;
    std::string foreground;
    std::string accent;
    std::string selection;
    std::string border;
    bool operator==(const ThemeColors&) const = default;
};

struct NamedTheme {
    std::string name;
    std::string mode;  // "dark" or "light"
    ThemeColors colors;
    bool operator==(const NamedTheme&) const = default;
};

// "Kami", "Kami Light", "Default Dark", "Default Light", in this order.
std::vector<NamedTheme> builtin_named_themes();
ThemeColors kami_theme_colors();
ThemeColors kami_light_theme_colors();
ThemeColors default_light_theme_colors();

// An empty list becomes the built-ins, "Night Pim" themes (and an active one) become "Kami",
// and "Kami" / "Kami Light" go in front when no theme is named "Kami". Changes nothing on disk.
void restore_builtin_theme_names(AppSettings& settings);

// Built-in themes get their colours and modes back, then the active theme gives its colours and
// mode to `colors` and `appearance`. True when anything changed.
bool reset_builtin_and_active_theme(AppSettings& settings);

// Earlier selection colours of Kami Light become "#E8E6DC". True when anything changed.
bool migrate_selection_color_kami(AppSettings& settings);

// Earlier default selection colours become "#e8e8e8" (light) or "#454545". True when changed.
bool migrate_selection_color_default(AppSettings& settings);

// Three, six or eight hex digits after white space and any number of "#" to 0xRRGGBB; the
// alpha pair of eight digits is not looked at.
std::optional<uint32_t> parse_hex_rgb(std::string_view text);

Json json_of(const ThemeColors& colors);
Json json_of(const NamedTheme& theme);
template <>
Result<ThemeColors> json_as<ThemeColors>(const Json& value);
template <>
Result<NamedTheme> json_as<NamedTheme>(const Json& value);

}  // namespace tovimar
