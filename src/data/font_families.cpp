/*
 * Classifies font family lists and picks the file list font and interface text size from the
 * settings. Only the first family in a list counts: it is cut out, lowercased and searched for
 * known markers, then for an ideograph.
 */
#include "data/font_families.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/app_settings.h"
#include "data/font_settings.h"
#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {
namespace {

// Markers are compared with a lowercased name, so they must be lowercase themselves. The leading
// blank or hyphen matters: " sc" matches "Noto Sans SC" but not the "sc" inside "Cascadia".
constexpr std::array<std::string_view, 41> cjk_markers{
    "cjk",
    " sc",
    " tc",
    " hk",
    "-sc",
    "-tc",
    "-hk",
    "-jp",
    "-kr",
    "big5",
    "simhei",
    "simsun",
    "simkai",
    "fangsong",
    "dengxian",
    "kaiti",
    "youyuan",
    "yahei",
    "pingfang",
    "hiragino",
    "malgun",
    "batang",
    "dotum",
    "gulim",
    "ms gothic",
    "ms pgothic",
    "ms mincho",
    "yu gothic",
    "yu mincho",
    "source han",
    "noto sans sc",
    "noto serif sc",
    "noto sans cjk",
    "noto sans jp",
    "noto sans kr",
    "noto sans tc",
    "microsoft yahei",
    "stxihei",
    "stkaiti",
    "stsong",
    "stheit",
};

// True when the UTF-8 text holds a code point in U+4E00..U+9FFF (three-byte forms E4 B8 80 up
// to E9 BF BF).
bool has_cjk_ideograph(std::string_view text) {
    // Writing the bound as `i + 2` avoids the unsigned underflow that `size() - 2` would give for
    // short text.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0xE4 || lead > 0xE9) continue;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        // E4 followed by less than B8 encodes U+4000 to U+4DFF, below the range.
        if (lead == 0xE4 && second < 0xB8) continue;
        if ((second & 0xC0) == 0x80 && (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
            return true;
        }
    }
    return false;
}

bool is_plain_latin_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_' || c == '&';
}

}  // namespace

std::string first_font_family(std::string_view families) {
    return std::string(trim_white_space(families.substr(0, families.find(','))));
}

bool is_cjk_font_family(std::string_view families) {
    const std::string first = to_lower_ascii(first_font_family(families));
    for (std::string_view marker : cjk_markers) {
        if (first.find(marker) != std::string::npos) return true;
    }
    return has_cjk_ideograph(first);
}

bool is_plain_latin_font_name(std::string_view families) {
    if (is_cjk_font_family(families)) return false;
    const std::string first = first_font_family(families);
    // An empty name passes, since all_of is true for an empty range.
    return std::all_of(first.begin(), first.end(), is_plain_latin_char);
}

FileListFont file_list_font(const AppSettings& settings) {
    FileListFont font{settings.font_cjk_enabled ? settings.font_cjk : "Consolas", 400, {}};
    const std::string ui_family = effective_ui_font_family(settings);
    if (font.family == ui_family) font.fallbacks.push_back(ui_family);
    return font;
}

float ui_text_size(const AppSettings& settings) {
    // fmax returns its other operand for NaN, giving 14; std::clamp would pass NaN through.
    return std::fmin(22.0f, std::fmax(14.0f, settings.ui_font_size));
}

}  // namespace tovimar
