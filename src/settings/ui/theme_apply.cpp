#include "settings/ui/theme_apply.h"

#include <QFile>

#include "kit/kit_resources.h"
#include "kit/kit_theme.h"
#include "settings/chrome_colors.h"
#include "settings/kit_roles.h"

namespace tovimar {
namespace {

std::optional<ChromeSurfaces>& chrome_surfaces() {
    static std::optional<ChromeSurfaces> value;
    return value;
}

std::optional<AppPalette>& palette_global() {
    static std::optional<AppPalette> value;
    return value;
}

std::optional<std::string>& builtin_set_override() {
    static std::optional<std::string> text;
    return text;
}

Result<std::string> builtin_theme_set_text() {
    if (builtin_set_override()) return *builtin_set_override();
    ensure_kit_resources();
    QFile file(":/themes/kami.json");
    if (!file.open(QIODevice::ReadOnly)) return Error{"the built-in theme set is missing"};
    return file.readAll().toStdString();
}

std::string hex_of(const AppPalette& palette, PaletteToken token) {
    return color_to_hex(palette[token]);
}

void write_palette_roles(const AppPalette& palette) {
    auto& roles = kit_theme().colors;
    for (const KitRoleSource& role : palette_kit_roles()) {
        roles.insert_or_assign(std::string(role.key), kit_role_color(palette, role));
    }
}

}  // namespace

std::optional<ChromeSurfaces> chrome_surfaces_global() { return chrome_surfaces(); }

const AppPalette& current_palette() {
    if (palette_global()) return *palette_global();
    static const AppPalette dark = build_palette("pure", true);
    static const AppPalette light = build_palette("pure", false);
    return kit_theme().dark ? dark : light;
}

void apply_theme(AppSettings& settings) {
    using T = PaletteToken;
    const AppPalette palette = palette_from_settings(settings);
    settings.colors = ThemeColors{hex_of(palette, T::Chrome), hex_of(palette, T::Toolbar),
                                  hex_of(palette, T::Border), hex_of(palette, T::Bg),
                                  hex_of(palette, T::Text),   hex_of(palette, T::Accent),
                                  hex_of(palette, T::Sel),    hex_of(palette, T::Border)};
    write_palette_roles(palette);
    chrome_surfaces() = ChromeSurfaces{settings.appearance == "dark" ? "dark" : "light",
                                       palette[T::Bg], palette[T::Toolbar], palette[T::Text]};
    palette_global() = palette;
    propagate_kit_theme(palette);
}

Status load_builtin_theme_set() {
    Result<std::string> text = builtin_theme_set_text();
    if (!text) return text.error();
    return kit_theme_registry().load_missing_themes(*text);
}

void apply_kami_theme_set(std::string_view appearance) {
    ThemeRegistry& registry = kit_theme_registry();
    if (!registry.find("Kami")) (void)load_builtin_theme_set();
    KitTheme& theme = kit_theme();
    if (registry.find("Kami")) theme.dark_theme_name = "Kami";
    if (registry.find("Kami Light")) theme.light_theme_name = "Kami Light";
    if (const KitThemeConfig* chosen =
            registry.find(appearance == "dark" ? "Kami" : "Kami Light")) {
        apply_kit_theme_config(*chosen);
        // A theme of the kit replaces every role; the applied palette keeps its own.
        if (palette_global()) write_palette_roles(*palette_global());
    }
    propagate_kit_theme(current_palette());
}

void override_builtin_theme_set_for_tests(std::optional<std::string> text) {
    builtin_set_override() = std::move(text);
}

Color chrome_background_color() {
    return chrome_surfaces() ? chrome_surfaces()->background : kit_color("title_bar.background");
}

Color chrome_toolbar_color() {
    return chrome_surfaces() ? chrome_surfaces()->toolbar : kit_color("tab_bar.background");
}

Color chrome_text_color() {
    const Color text = chrome_surfaces() ? chrome_surfaces()->text : kit_color("foreground");
    return readable_chrome_text(text, chrome_background_color());
}

Color selected_row_text_color() {
    return selected_row_text(current_palette()[PaletteToken::Sel], chrome_text_color());
}

Color muted_text_color() {
    return muted_row_text(current_palette()[PaletteToken::Sel], kit_color("muted.foreground"));
}

}  // namespace tovimar
