/*
 * Supplies the built-in theme palettes, repairs the themes held in the settings and converts
 * themes to and from JSON. The repairs edit AppSettings in place, working on the theme list, the
 * active theme's name and the live colours beside them. The reset recognises built-ins by their
 * present names, so themes under a legacy name must be renamed before it can restore them. The two
 * selection migrations share one old colour, so the order they run in affects the result.
 */
#include "data/named_themes.h"

#include <algorithm>
#include <array>

#include "data/app_settings.h"
#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {
namespace {

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && to_lower_ascii(a) == to_lower_ascii(b);
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that is_hex_digit accepts. Setting bit 0x20 turns 'A'-'F' into 'a'-'f', so
// 'C' becomes 'c' and gives 2 + 10 = 12.
uint32_t hex_value(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    return static_cast<uint32_t>((c | 0x20) - 'a' + 10);
}

// Palette values follow the declaration order of ThemeColors. The seventh is the selection, and
// "#454545" is also what migrate_selection_color_default writes for themes that are not light.
ThemeColors default_dark_theme_colors() {
    return {"#1e1e1e", "#252526", "#3c3c3c", "#1e1e1e", "#e0e0e0", "#38bdf8", "#454545", "#3c3c3c"};
}

// The match is exact, letter case included. Other names give nullopt, which is how the reset
// leaves user-made themes alone.
std::optional<ThemeColors> builtin_colors_of(std::string_view name) {
    if (name == "Kami") return kami_theme_colors();
    if (name == "Kami Light") return kami_light_theme_colors();
    if (name == "Default Dark") return default_dark_theme_colors();
    if (name == "Default Light") return default_light_theme_colors();
    return std::nullopt;
}

void rename_legacy(std::string& name) {
    if (name == "Night Pim")
        name = "Kami";
    else if (name == "Night Pim Light")
        name = "Kami Light";
}

bool is_old_kami_selection(std::string_view selection) {
    const std::string_view trimmed = trim_white_space(selection);
    for (std::string_view old : {"#E4ECF5", "#1B365D18", "#cce8ff", "#bfdbfe"}) {
        if (same_ignoring_ascii_case(trimmed, old)) return true;
    }
    return false;
}

// Unlike the Kami check, this drops leading "#" signs first, so "cce8ff" and "##CCE8FF" both
// match.
bool is_old_default_selection(std::string_view selection) {
    std::string_view digits = trim_white_space(selection);
    while (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    return same_ignoring_ascii_case(digits, "cce8ff") || same_ignoring_ascii_case(digits, "264f78");
}

using ColorField = std::string ThemeColors::*;
// Writing and reading JSON both walk this table, so a colour keeps the same key in each direction;
// a new ThemeColors field without a row here would be neither saved nor loaded.
constexpr std::array<std::pair<const char*, ColorField>, 8> kColorFields{{
    {"titlebar", &ThemeColors::titlebar},
    {"toolbar", &ThemeColors::toolbar},
    {"divider", &ThemeColors::divider},
    {"background", &ThemeColors::background},
    {"foreground", &ThemeColors::foreground},
    {"accent", &ThemeColors::accent},
    {"selection", &ThemeColors::selection},
    {"border", &ThemeColors::border},
}};

}  // namespace

ThemeColors kami_theme_colors() {
    return {"#142847", "#234775", "#2D5A8A", "#1B365D", "#FAF9F5", "#E8E6DC", "#2D5A8A", "#2D5A8A"};
}

ThemeColors kami_light_theme_colors() {
    return {"#F5F4ED", "#E8E6DC", "#D4D2C8", "#FAF9F5", "#141413", "#1B365D", "#E8E6DC", "#E8E6DC"};
}

ThemeColors default_light_theme_colors() {
    return {"#ffffff", "#f3f3f3", "#d0d0d0", "#ffffff", "#1a1a1a", "#0284c7", "#e8e8e8", "#d0d0d0"};
}

// restore_builtin_theme_names takes the first two entries by position, so the Kami pair must stay
// in front.
std::vector<NamedTheme> builtin_named_themes() {
    return {
        {"Kami", "dark", kami_theme_colors()},
        {"Kami Light", "light", kami_light_theme_colors()},
        {"Default Dark", "dark", default_dark_theme_colors()},
        {"Default Light", "light", default_light_theme_colors()},
    };
}

void restore_builtin_theme_names(AppSettings& settings) {
    if (settings.themes.empty()) settings.themes = builtin_named_themes();
    for (NamedTheme& theme : settings.themes) {
        if (theme.name == "Night Pim") {
            // The whole record is replaced, so colours and mode stored under the legacy name are
            // dropped too.
            theme = {"Kami", "dark", kami_theme_colors()};
        } else if (theme.name == "Night Pim Light") {
            theme = {"Kami Light", "light", kami_light_theme_colors()};
        }
    }
    if (settings.active_theme) rename_legacy(*settings.active_theme);
    // Tested after the renaming above, so a list that held "Night Pim" already counts as having
    // "Kami" and gets no second one.
    const bool has_kami = std::ranges::any_of(
        settings.themes, [](const NamedTheme& theme) { return theme.name == "Kami"; });
    if (!has_kami) {
        std::vector<NamedTheme> builtins = builtin_named_themes();
        settings.themes.insert(settings.themes.begin(), builtins.begin(), builtins.begin() + 2);
    }
}

bool reset_builtin_and_active_theme(AppSettings& settings) {
    bool changed = false;
    for (NamedTheme& theme : settings.themes) {
        const std::optional<ThemeColors> builtin = builtin_colors_of(theme.name);
        if (!builtin) continue;
        if (theme.colors != *builtin) {
            theme.colors = *builtin;
            changed = true;
        }
        // Only the four built-in names reach this point, so looking for "Light" in the name is
        // enough to tell the mode.
        const std::string mode = theme.name.find("Light") != std::string::npos ? "light" : "dark";
        if (theme.mode != mode) {
            theme.mode = mode;
            changed = true;
        }
    }
    // Runs after the loop so that an active built-in hands over its restored colours. An active
    // name that matches no theme leaves the live colours as they are.
    if (settings.active_theme) {
        const auto active =
            std::ranges::find(settings.themes, *settings.active_theme, &NamedTheme::name);
        if (active != settings.themes.end() && active->colors != settings.colors) {
            settings.colors = active->colors;
            settings.appearance = active->mode;
            changed = true;
        }
    }
    return changed;
}

bool migrate_selection_color_kami(AppSettings& settings) {
    constexpr const char* kSelection = "#E8E6DC";
    const std::optional<std::string>& active = settings.active_theme;
    // The live colours count as Kami Light when that theme is active, or when the appearance is
    // light and the active name is missing, empty or "Kami".
    const bool applies =
        (active && same_ignoring_ascii_case(*active, "Kami Light")) ||
        (settings.appearance == "light" &&
         (!active || active->empty() || same_ignoring_ascii_case(*active, "Kami")));
    bool changed = false;
    if (applies && is_old_kami_selection(settings.colors.selection)) {
        settings.colors.selection = kSelection;
        changed = true;
    }
    // Saved themes are judged by name alone, whatever theme is active. The new colour is not among
    // the old ones, so a second run changes nothing.
    for (NamedTheme& theme : settings.themes) {
        if (same_ignoring_ascii_case(theme.name, "Kami Light") &&
            is_old_kami_selection(theme.colors.selection)) {
            theme.colors.selection = kSelection;
            changed = true;
        }
    }
    return changed;
}

// "#cce8ff" is an old colour for the Kami migration too. A Kami Light theme holding it gets
// "#E8E6DC" if that migration runs first, but "#e8e8e8" if this one does, since this one does not
// check for Kami names.
bool migrate_selection_color_default(AppSettings& settings) {
    bool changed = false;
    if (is_old_default_selection(settings.colors.selection)) {
        const bool light =
            settings.appearance == "light" || settings.active_theme == "Default Light";
        settings.colors.selection = light ? "#e8e8e8" : "#454545";
        changed = true;
    }
    for (NamedTheme& theme : settings.themes) {
        if (is_old_default_selection(theme.colors.selection)) {
            const bool light = theme.mode == "light" || theme.name == "Default Light";
            theme.colors.selection = light ? "#e8e8e8" : "#454545";
            changed = true;
        }
    }
    return changed;
}

std::optional<uint32_t> parse_hex_rgb(std::string_view text) {
    std::string_view digits = trim_white_space(text);
    while (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    const auto all_hex = [](std::string_view part) {
        return std::ranges::all_of(part, is_hex_digit);
    };
    if (digits.size() == 6 || digits.size() == 8) {
        // Only these six digits are validated, so "#1B365D18" gives 0x1B365D.
        const std::string_view rgb = digits.substr(0, 6);
        if (!all_hex(rgb)) return std::nullopt;
        uint32_t value = 0;
        for (char c : rgb) value = value << 4 | hex_value(c);
        return value;
    }
    if (digits.size() == 3 && all_hex(digits)) {
        uint32_t value = 0;
        // Multiplying by 0x11 doubles a digit, as 0xa * 0x11 = 0xaa, so "#abc" becomes 0xaabbcc.
        for (char c : digits) value = value << 8 | hex_value(c) * 0x11;
        return value;
    }
    return std::nullopt;
}

Json json_of(const ThemeColors& colors) {
    Json out = Json::object();
    for (const auto& [key, field] : kColorFields) out[key] = colors.*field;
    return out;
}

Json json_of(const NamedTheme& theme) {
    Json out = Json::object();
    out["name"] = theme.name;
    out["mode"] = theme.mode;
    out["colors"] = json_of(theme.colors);
    return out;
}

template <>
Result<ThemeColors> json_as<ThemeColors>(const Json& value) {
    JsonObjectReader reader(value, "colors");
    ThemeColors colors;
    // Errors are checked once after the loop, so a partly filled palette is never returned.
    for (const auto& [key, field] : kColorFields) reader.required(key, colors.*field);
    if (!reader.ok()) return Error{reader.error()};
    return colors;
}

template <>
Result<NamedTheme> json_as<NamedTheme>(const Json& value) {
    JsonObjectReader reader(value, "theme");
    NamedTheme theme;
    reader.required("name", theme.name);
    reader.required("mode", theme.mode);
    reader.required("colors", theme.colors);
    if (!reader.ok()) return Error{reader.error()};
    return theme;
}

}  // namespace tovimar
