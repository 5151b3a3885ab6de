/*
 * Carries the palette of the settings into the kit's shared theme. `apply_theme` builds the
 * palette once and uses it for the settings' own colours, the kit's roles and the published theme.
 * `apply_kami_theme_set` chooses a kit theme by name and puts the applied palette's roles back
 * over it. Both propagate last, once the roles are in place.
 */
#include "settings/ui/theme_apply.h"

#include <QFile>

#include "kit/applied_palette.h"
#include "kit/kit_resources.h"
#include "kit/kit_theme.h"
#include "settings/kit_roles.h"

namespace tovimar {
namespace {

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
    // Only the keys listed as palette roles are replaced; roles the kit holds under other keys
    // stay as they are.
    for (const KitRoleSource& role : palette_kit_roles()) {
        roles.insert_or_assign(std::string(role.key), kit_role_color(palette, role));
    }
}

}  // namespace

void apply_theme(AppSettings& settings) {
    using T = PaletteToken;
    const AppPalette palette = palette_from_settings(settings);
    // The colours are given by position, and the border token fills both the third and the eighth
    // place.
    settings.colors = ThemeColors{hex_of(palette, T::Chrome), hex_of(palette, T::Toolbar),
                                  hex_of(palette, T::Border), hex_of(palette, T::Bg),
                                  hex_of(palette, T::Text),   hex_of(palette, T::Accent),
                                  hex_of(palette, T::Sel),    hex_of(palette, T::Border)};
    write_palette_roles(palette);
    // An appearance other than "dark" is published as "light".
    publish_applied_theme(palette, {settings.appearance == "dark" ? "dark" : "light",
                                    palette[T::Bg], palette[T::Toolbar], palette[T::Text]});
    propagate_kit_theme(palette);
}

Status load_builtin_theme_set() {
    Result<std::string> text = builtin_theme_set_text();
    if (!text) return text.error();
    return kit_theme_registry().load_missing_themes(*text);
}

void apply_kami_theme_set(std::string_view appearance) {
    ThemeRegistry& registry = kit_theme_registry();
    // The status is dropped because the lookups below cope with a failed load: a name the registry
    // still lacks changes nothing.
    if (!registry.find("Kami")) (void)load_builtin_theme_set();
    KitTheme& theme = kit_theme();
    if (registry.find("Kami")) theme.dark_theme_name = "Kami";
    if (registry.find("Kami Light")) theme.light_theme_name = "Kami Light";
    if (const KitThemeConfig* chosen =
            registry.find(appearance == "dark" ? "Kami" : "Kami Light")) {
        apply_kit_theme_config(*chosen);
        // A theme of the kit replaces every role; the applied palette keeps its own.
        if (const AppPalette* applied = applied_palette()) write_palette_roles(*applied);
    }
    propagate_kit_theme(current_palette());
}

void override_builtin_theme_set_for_tests(std::optional<std::string> text) {
    builtin_set_override() = std::move(text);
}

}  // namespace tovimar
