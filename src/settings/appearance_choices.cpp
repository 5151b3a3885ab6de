/*
 * Supplies the choices of the Appearance page and turns typed text into values. The token groups
 * are a fixed table, while the swatches and the override test are worked out from the settings on
 * each call. Swatches and typed colours both pass through page_hex, so equal colours give equal
 * text and can be compared as strings. The parsers return either a value or a translated error.
 */
#include "settings/appearance_choices.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/app_settings.h"
#include "data/translation.h"
#include "settings/app_palette.h"
#include "workspace/appearance_commands.h"

namespace tovimar {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

const std::vector<TokenGroup>& token_groups() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The groups hold 5 + 5 + 3 + 5 + 6 + 4 + 6 + 8 = 42 tokens; a token added to the
    // palette has to be added here by hand as well.
    static const std::vector<TokenGroup> groups{
        {"Surfaces", {"bg", "surface", "chrome", "toolbar", "raised"}},
        {"Text & borders", {"text", "muted", "faint", "border", "border-strong"}},
        {"Accent", {"accent", "accent-fg", "accent-soft"}},
        {"Selection", {"sel", "sel-inactive", "hover", "press", "mark"}},
        {"Status", {"danger", "danger-soft", "ok", "ok-soft", "warn", "warn-soft"}},
        {"Files", {"folder", "folder-dk", "file-bg", "file-bd"}},
        {"Overlays", {"scrim", "tooltip-bg", "tooltip-fg", "close-hover", "page", "page-card"}},
        {"Extensions",
         {"ext-doc", "ext-data", "ext-code", "ext-pdf", "ext-image", "ext-archive", "ext-audio",
          "ext-other"}},
    };
    return groups;
}

std::string page_hex(Color color) {
    std::string hex = color_to_hex(color);
    // An opaque colour keeps its six digits. An alpha of 0.5 gives 127.5, which rounds to 128 and
    // appends "80". The clamp holds the value to two digits, which together with the closing zero
    // fill the buffer.
    if (color.a < 1) {
        char alpha[3];
        std::snprintf(alpha, sizeof alpha, "%02X",
                      static_cast<unsigned>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255)));
        hex += alpha;
    }
    return hex;
}

std::vector<AccentSwatch> accent_swatches(const AppSettings& settings) {
    // Built without overrides, so the swatches go on offering the family's colours after the user
    // has picked another accent. The accent to compare with comes from the palette that includes
    // the overrides.
    const AppPalette family = build_palette(settings.theme_family, settings.appearance == "dark");
    const std::string accent = page_hex(palette_from_settings(settings)[PaletteToken::Accent]);
    std::vector<AccentSwatch> swatches;
    for (std::string_view token : kAccentSwatchTokens) {
        const Color color = palette_token(family, token).value_or(Color{});
        std::string hex = page_hex(color);
        // Comparing the text ignores differences smaller than one byte step. A custom accent may
        // match no swatch, and tokens that share a colour are marked together.
        const bool marked = hex == accent;
        swatches.push_back({token, color, std::move(hex), marked});
    }
    return swatches;
}

Result<float> parse_ui_font_size(std::string_view text) {
    const std::string_view digits = trimmed(text);
    int size = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    // from_chars stops at the first character it cannot use, so the test on the end rejects "16px"
    // and "15.5", while " 18 " passes because it was trimmed. A number too large for int comes
    // back as an error.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        size < 14 || size > 22) {
        return Error{tr("enter a size from 14 to 22 px")};
    }
    return static_cast<float>(size);
}

Result<std::string> parse_token_hex(std::string_view text) {
    const std::optional<Color> color = parse_hex_color(text);
    if (!color) return Error{tr_named("invalid colour: {text}", {{"text", text}})};
    // Writing the parsed colour back gives one spelling, whatever form was typed.
    return page_hex(*color);
}

bool token_overridden(const AppSettings& settings, std::string_view token) {
    const auto entry = settings.theme_overrides.find(theme_override_key(settings));
    // Presence in the map is what counts, even when the stored colour equals the family's own.
    return entry != settings.theme_overrides.end() && entry->second.contains(std::string(token));
}

}  // namespace tovimar
