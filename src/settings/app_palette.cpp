/*
 * Builds a full set of colour tokens in layers, where a later layer wins. The theme family's seeds
 * come first, with the user's changes to seeds written over them, and the remaining tokens are
 * derived from the result. The family's extras follow unless a required seed was overridden, then
 * contrast is mended, and the user's own token colours are set last. The derivation addresses
 * tokens by enum and the override steps by name, but both reach the same array slot.
 */
#include "settings/app_palette.h"

#include <algorithm>

#include "data/app_settings.h"
#include "settings/text_contrast.h"
#include "settings/theme_families.h"

namespace tovimar {

// The order has to match PaletteToken entry for entry, because a name's position here is its index
// into the palette's colours. "surface" is at position 1, as Surface is in the enum; a name out of
// place would make an override colour a different token.
const std::array<std::string_view, palette_token_count> palette_token_names{
    "bg",          "surface",       "chrome",      "toolbar",    "raised",
    "border",      "border-strong", "text",        "muted",      "faint",
    "accent",      "accent-fg",     "accent-soft", "sel",        "sel-inactive",
    "hover",       "press",         "scrim",       "danger",     "danger-soft",
    "ok",          "ok-soft",       "warn",        "warn-soft",  "folder",
    "folder-dk",   "file-bg",       "file-bd",     "tooltip-bg", "tooltip-fg",
    "close-hover", "page",          "page-card",   "mark",       "ext-doc",
    "ext-data",    "ext-code",      "ext-pdf",     "ext-image",  "ext-archive",
    "ext-audio",   "ext-other",
};

namespace {

using T = PaletteToken;

// Fixed colours of one mode. The first three stand in for seeds that are missing, while mark and
// ext go straight into the palette and can be changed only by a later layer.
struct ModeDefaults {
    uint32_t danger, ok, warn, mark;
    std::array<uint32_t, 8> ext;  // doc, data, code, pdf, image, archive, audio, other
};

constexpr ModeDefaults light_defaults{
    0xd63a3a,
    0x1f9d55,
    0xc98a04,
    0xe8590c,
    {0x4b7bec, 0xd99a00, 0x3178c6, 0xd93025, 0x16a085, 0x8e6e53, 0x8e44ad, 0xa0a0a8}};
constexpr ModeDefaults dark_defaults{
    0xff6b6b,
    0x4fd18b,
    0xf0b43c,
    0xff8a3d,
    {0x7aa2ff, 0xf5c242, 0x5a9cf0, 0xff6b5e, 0x3fd0a8, 0xc49a77, 0xb57be0, 0x8a8a96}};
constexpr uint32_t close_hover_rgb = 0xc42b1c;

// Overriding one of these makes build_palette leave out the family's extras. The seeds danger, ok
// and warn are not listed; besides their own token, each feeds only its soft tint.
constexpr std::array<std::string_view, 6> required_seeds{"bg",   "surface", "chrome",
                                                         "text", "accent",  "folder"};

Color seed_or(const PaletteSeeds& seeds, std::string_view name, uint32_t fallback) {
    const auto it = seeds.find(name);
    return it != seeds.end() ? it->second : color_from_rgb(fallback);
}

// The accent's near-black shade when it reads better on the accent than white does.
Color accent_foreground(Color accent) {
    const Color candidate = mix_colors(accent, black_color, 0.82f);
    // The comparison is strict, so a tie goes to white.
    return contrast_ratio(candidate, accent) > contrast_ratio(white_color, accent) ? candidate
                                                                                   : white_color;
}

// Missing or unreadable text leaves the stored seed as it is, so a mistyped override falls back to
// the family's colour.
void add_seed(PaletteSeeds& seeds, std::string_view name, std::optional<std::string_view> hex) {
    if (!hex) return;
    if (const std::optional<Color> color = parse_hex_color(*hex)) seeds[std::string(name)] = *color;
}

}  // namespace

std::optional<Color> palette_token(const AppPalette& palette, std::string_view name) {
    const auto it = std::find(palette_token_names.begin(), palette_token_names.end(), name);
    if (it == palette_token_names.end()) return std::nullopt;
    return palette.colors[static_cast<std::size_t>(it - palette_token_names.begin())];
}

bool set_palette_token(AppPalette& palette, std::string_view name, Color color) {
    const auto it = std::find(palette_token_names.begin(), palette_token_names.end(), name);
    if (it == palette_token_names.end()) return false;
    palette.colors[static_cast<std::size_t>(it - palette_token_names.begin())] = color;
    return true;
}

AppPalette derive_palette(const PaletteSeeds& seeds, bool dark) {
    const ModeDefaults& d = dark ? dark_defaults : light_defaults;
    // The six required seeds fall back to black in both modes, so callers have to supply them to
    // get a usable palette.
    const Color bg = seed_or(seeds, "bg", 0);
    const Color surface = seed_or(seeds, "surface", 0);
    const Color chrome = seed_or(seeds, "chrome", 0);
    const Color text = seed_or(seeds, "text", 0);
    const Color accent = seed_or(seeds, "accent", 0);
    const Color folder = seed_or(seeds, "folder", 0);
    const Color danger = seed_or(seeds, "danger", d.danger);
    const Color ok = seed_or(seeds, "ok", d.ok);
    const Color warn = seed_or(seeds, "warn", d.warn);

    AppPalette p;
    p.dark = dark;
    p[T::Bg] = bg;
    p[T::Surface] = surface;
    p[T::Chrome] = chrome;
    p[T::Text] = text;
    p[T::Accent] = accent;
    p[T::Folder] = folder;
    p[T::Toolbar] = surface;
    p[T::Raised] = dark ? mix_colors(surface, text, 0.04f) : bg;
    // Mixing towards the text colour lets one formula serve both modes: the line gets lighter than
    // the surface where text is light and darker where text is dark. Only the share differs by
    // mode.
    p[T::Border] = mix_colors(surface, text, dark ? 0.12f : 0.10f);
    p[T::BorderStrong] = mix_colors(surface, text, dark ? 0.20f : 0.18f);
    p[T::Muted] = mix_colors(bg, text, dark ? 0.64f : 0.62f);
    p[T::Faint] = mix_colors(bg, text, dark ? 0.40f : 0.42f);
    p[T::AccentFg] = accent_foreground(accent);
    p[T::AccentSoft] = with_alpha(accent, dark ? 0.16f : 0.12f);
    // Dark mode lays a see-through accent over whatever is beneath, while light mode mixes the
    // accent into bg, so there the result does not depend on the surface it is painted on.
    p[T::Sel] = dark ? with_alpha(accent, 0.26f) : mix_colors(bg, accent, 0.16f);
    p[T::SelInactive] = dark ? with_alpha(text, 0.08f) : mix_colors(bg, text, 0.07f);
    p[T::Hover] = with_alpha(text, dark ? 0.06f : 0.055f);
    p[T::Press] = with_alpha(text, dark ? 0.11f : 0.10f);
    p[T::Scrim] = dark ? with_alpha(black_color, 0.45f)
                       : with_alpha(mix_colors(text, black_color, 0.30f), 0.28f);
    p[T::Danger] = danger;
    p[T::Ok] = ok;
    p[T::Warn] = warn;
    p[T::DangerSoft] = with_alpha(danger, 0.11f);
    p[T::OkSoft] = with_alpha(ok, 0.12f);
    p[T::WarnSoft] = with_alpha(warn, 0.12f);
    p[T::FolderDk] = mix_colors(folder, black_color, 0.14f);
    p[T::FileBg] = dark ? mix_colors(bg, text, 0.07f) : bg;
    p[T::FileBd] = mix_colors(bg, text, dark ? 0.42f : 0.38f);
    // Light mode swaps the usual roles, with the text colour as ground and bg as writing. Dark
    // mode keeps them and only shifts the ground slightly towards text.
    p[T::TooltipBg] = dark ? mix_colors(bg, text, 0.07f) : text;
    p[T::TooltipFg] = dark ? text : bg;
    p[T::CloseHover] = color_from_rgb(close_hover_rgb);
    p[T::Page] = dark ? mix_colors(bg, black_color, 0.40f) : mix_colors(chrome, bg, 0.45f);
    p[T::PageCard] = dark ? mix_colors(bg, surface, 0.50f) : mix_colors(bg, white_color, 0.60f);
    p[T::Mark] = color_from_rgb(d.mark);
    for (std::size_t i = 0; i < d.ext.size(); ++i) {
        // Relies on ExtDoc to ExtOther being consecutive enum values in the order of
        // ModeDefaults::ext; i = 3, for example, fills ExtPdf.
        p.colors[static_cast<std::size_t>(T::ExtDoc) + i] = color_from_rgb(d.ext[i]);
    }
    return p;
}

AppPalette build_palette(std::string_view family_id, bool dark, const PaletteOverrides* overrides) {
    const ThemeFamily* family = find_theme_family(family_id);
    // The fallback takes the first family, so the list must not be empty.
    if (!family) family = &theme_families().front();
    const ThemeVariant& v = dark ? family->dark : family->light;

    PaletteSeeds seeds;
    add_seed(seeds, "bg", v.bg);
    add_seed(seeds, "surface", v.surface);
    add_seed(seeds, "chrome", v.chrome);
    add_seed(seeds, "text", v.text);
    add_seed(seeds, "accent", v.accent);
    add_seed(seeds, "folder", v.folder);
    add_seed(seeds, "danger", v.danger);
    add_seed(seeds, "ok", v.ok);
    add_seed(seeds, "warn", v.warn);
    bool seed_overridden = false;
    // Seed overrides go in before the derivation so that dependent tokens follow them: a new
    // accent also changes accent-fg, accent-soft and sel.
    if (overrides) {
        for (std::string_view name :
             {"bg", "surface", "chrome", "text", "accent", "folder", "danger", "ok", "warn"}) {
            const auto it = overrides->find(std::string(name));
            if (it != overrides->end()) add_seed(seeds, name, it->second);
        }
        for (std::string_view name : required_seeds) {
            if (overrides->count(std::string(name))) seed_overridden = true;
        }
    }

    AppPalette palette = derive_palette(seeds, dark);
    // Extras are fixed colours that belong to the family's own seeds. After a change to a required
    // seed they would overwrite tokens just derived from the new colour.
    if (!seed_overridden) {
        for (const auto& [name, hex] : v.extras) {
            if (const std::optional<Color> color = parse_hex_color(hex)) {
                set_palette_token(palette, name, *color);
            }
        }
    }
    // What the user sets by hand is theirs to choose; what the program derives must be legible.
    mend_text_contrast(palette);
    // This has to come after the contrast step, which could otherwise alter a colour the user
    // chose. Overridden seeds are set again here too, since an extra or the contrast step may have
    // replaced them in the meantime.
    if (overrides) {
        for (const auto& [name, hex] : *overrides) {
            if (const std::optional<Color> color = parse_hex_color(hex)) {
                set_palette_token(palette, name, *color);
            }
        }
    }
    return palette;
}

AppPalette palette_from_settings(const AppSettings& settings) {
    const bool dark = settings.appearance == "dark";
    // Each family and mode pair has an override map of its own, under a key such as "pure:dark",
    // so changes made in one mode do not show up in the other.
    const std::string key = settings.theme_family + (dark ? ":dark" : ":light");
    const auto it = settings.theme_overrides.find(key);
    return build_palette(settings.theme_family, dark,
                         it != settings.theme_overrides.end() ? &it->second : nullptr);
}

}  // namespace tovimar
