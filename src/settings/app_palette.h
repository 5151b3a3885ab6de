#pragma once
// The application palette: 42 named colour tokens and a dark flag, derived from a theme family's
// seeds for one mode and the user's token overrides.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "settings/color.h"

namespace tovimar {

struct AppSettings;

enum class PaletteToken : std::size_t {
    Bg,
    Surface,
    Chrome,
    Toolbar,
    Raised,
    Border,
    BorderStrong,
    Text,
    Muted,
    Faint,
    Accent,
    AccentFg,
    AccentSoft,
    Sel,
    SelInactive,
    Hover,
    Press,
    Scrim,
    Danger,
    DangerSoft,
    Ok,
    OkSoft,
    Warn,
    WarnSoft,
    Folder,
    FolderDk,
    FileBg,
    FileBd,
    TooltipBg,
    TooltipFg,
    CloseHover,
    Page,
    PageCard,
    Mark,
    ExtDoc,
    ExtData,
    ExtCode,
    ExtPdf,
    ExtImage,
    ExtArchive,
    ExtAudio,
    ExtOther,
};

inline constexpr std::size_t palette_token_count = 42;

// The token names in palette order, as overrides and theme files spell them.
extern const std::array<std::string_view, palette_token_count> palette_token_names;

struct AppPalette {
    std::array<Color, palette_token_count> colors{};
    bool dark = false;

    Color operator[](PaletteToken token) const { return colors[static_cast<std::size_t>(token)]; }
    Color& operator[](PaletteToken token) { return colors[static_cast<std::size_t>(token)]; }
    bool operator==(const AppPalette&) const = default;
};

std::optional<Color> palette_token(const AppPalette& palette, std::string_view name);
// False, and nothing changed, for a name that is no token.
bool set_palette_token(AppPalette& palette, std::string_view name, Color color);

// Seeds by name: at least bg, surface, chrome, text, accent, folder; danger, ok, warn optional.
using PaletteSeeds = std::map<std::string, Color, std::less<>>;
AppPalette derive_palette(const PaletteSeeds& seeds, bool dark);

// Token name → hex text; the `theme_overrides` entry of one family and mode.
using PaletteOverrides = std::map<std::string, std::string>;

// An unknown family gives "pure"; overrides that do not parse or name no token are skipped.
AppPalette build_palette(std::string_view family_id, bool dark,
                         const PaletteOverrides* overrides = nullptr);

// The palette of the settings' family, mode ("dark" or anything else: light) and overrides.
AppPalette palette_from_settings(const AppSettings& settings);

}  // namespace tovimar
