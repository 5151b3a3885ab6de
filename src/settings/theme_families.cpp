/*
 * Holds the built-in theme families as a constant table and hands it out whole or by id. Each
 * family pairs a light and a dark variant built from six seed colours, and small helpers add a
 * danger colour, a warn colour or a list of token values where a family sets its own. Texts and
 * lists are views into constants of this program, so nothing is copied or freed. Callers only read
 * the table.
 */
#include "settings/theme_families.h"

#include <array>

namespace tovimar {
namespace {

using Extra = std::pair<std::string_view, std::string_view>;

// Only the default family fixes its look token by token.
constexpr std::array<Extra, 22> pure_light_extras{{
    {"raised", "#ffffff"},        {"border", "#e2e2e8"},     {"border-strong", "#cfcfd8"},
    {"muted", "#6a6a77"},         {"faint", "#9a9aa6"},      {"accent-fg", "#ffffff"},
    {"accent-soft", "#2f6bff1f"}, {"sel", "#dce7ff"},        {"sel-inactive", "#ebebf0"},
    {"hover", "#1414280e"},       {"press", "#1414281a"},    {"scrim", "#12121a47"},
    {"danger-soft", "#d63a3a1a"}, {"ok-soft", "#1f9d551f"},  {"warn-soft", "#c98a041f"},
    {"folder-dk", "#d99a24"},     {"file-bg", "#ffffff"},    {"file-bd", "#a9a9b4"},
    {"tooltip-bg", "#1f1f25"},    {"tooltip-fg", "#f2f2f6"}, {"page", "#f2f2f5"},
    {"page-card", "#ffffff"},
}};

// Names the same 22 tokens as the light list, so both variants fix the same set; a token added to
// one belongs in the other. Eight-digit values end in alpha: "#7896ff29" is the dark accent at 41
// of 255, about 0.16. Raise the array size with each addition, since too few entries for the size
// would leave empty pairs at the end without an error.
constexpr std::array<Extra, 22> pure_dark_extras{{
    {"raised", "#26262d"},        {"border", "#2f2f37"},     {"border-strong", "#3d3d47"},
    {"muted", "#9b9ba8"},         {"faint", "#6d6d79"},      {"accent-fg", "#0e1330"},
    {"accent-soft", "#7896ff29"}, {"sel", "#7896ff42"},      {"sel-inactive", "#ffffff14"},
    {"hover", "#ffffff0f"},       {"press", "#ffffff1c"},    {"scrim", "#00000073"},
    {"danger-soft", "#ff6b6b21"}, {"ok-soft", "#4fd18b21"},  {"warn-soft", "#f0b43c24"},
    {"folder-dk", "#b5832a"},     {"file-bg", "#2a2a31"},    {"file-bd", "#6d6d79"},
    {"tooltip-bg", "#f2f2f6"},    {"tooltip-fg", "#1c1c22"}, {"page", "#0f0f12"},
    {"page-card", "#17171b"},
}};

// All six parameters have the same type, so two swapped colours compile without complaint; keep to
// the order bg, surface, chrome, text, accent, folder. The remaining four fields start empty and
// are filled by the `with_` helpers where needed.
constexpr ThemeVariant seeds(std::string_view bg, std::string_view surface, std::string_view chrome,
                             std::string_view text, std::string_view accent,
                             std::string_view folder) {
    return ThemeVariant{bg, surface, chrome, text, accent, folder, {}, {}, {}, {}};
}

// The span does not own the pairs, so the array passed in must outlive the variant; both arrays
// used here last as long as the program.
ThemeVariant with_extras(ThemeVariant v, std::span<const Extra> extras) {
    v.extras = extras;
    return v;
}

// Works on its own copy and returns it, so the calls can be nested around `seeds` inside the
// table.
ThemeVariant with_danger(ThemeVariant v, std::string_view danger) {
    v.danger = danger;
    return v;
}

ThemeVariant with_warn(ThemeVariant v, std::string_view warn) {
    v.warn = warn;
    return v;
}

// In each entry the light variant comes before the dark one. Ids must be unique, since the lookup
// stops at the first match. The helpers are not `constexpr`, so the table may only be filled at
// program start; static initialisers in other source files must not count on it being ready.
const std::array<ThemeFamily, 10> families{{
    {"pure", "Pure Original", "Neutral greys with a cobalt accent. The current default.",
     with_extras(seeds("#ffffff", "#f7f7f9", "#ececf0", "#1c1c22", "#2f6bff", "#f2b84b"),
                 pure_light_extras),
     with_extras(seeds("#1b1b20", "#202026", "#141418", "#e8e8ee", "#7896ff", "#d9a441"),
                 pure_dark_extras)},
    {"forest", "Forest Green", "Moss, pine and bark. Calm for long sessions.",
     seeds("#fbfdfa", "#f1f6ef", "#e2ebdf", "#18261c", "#2e8b57", "#d9a648"),
     seeds("#121a15", "#17221b", "#0d130f", "#dde9e0", "#5fcf8f", "#c99f4f")},
    {"ocean", "Ocean Blue", "Deep sea and open sky.",
     seeds("#fafcff", "#eef5fc", "#dce8f5", "#0f2238", "#0b78d0", "#f0b44c"),
     seeds("#0c1622", "#111e2d", "#08101a", "#d8e6f4", "#4db2ff", "#d6a64a")},
    {"pink", "Lovely Pink", "Rose, blush and berry.",
     with_danger(seeds("#fffafc", "#fdf1f6", "#f7e0ea", "#3b1a2b", "#e04680", "#f4b562"),
                 "#c8322f"),
     with_danger(seeds("#1e1319", "#26171f", "#160d12", "#f6e3ec", "#ff7eab", "#e2a65c"),
                 "#ff6a5c")},
    {"orange", "Fresh Orange", "Citrus and sunshine. Energetic and warm.",
     with_warn(seeds("#fffcf8", "#fff4e9", "#fde5cf", "#2f1d0e", "#f26b0f", "#f6b23e"), "#a86d00"),
     with_warn(seeds("#1c150f", "#241b13", "#140f0a", "#f7e8d9", "#ff9545", "#e3a148"), "#ffd166")},
    {"lavender", "Lavender Dream", "A soft violet twilight.",
     seeds("#fcfbff", "#f4f1fd", "#e6e1f8", "#241c3d", "#7b5cf0", "#f0b65a"),
     seeds("#16131f", "#1c1828", "#100e17", "#e9e4f8", "#a995ff", "#d4a85a")},
    {"mint", "Mint Breeze", "Fresh teal and seafoam.",
     seeds("#f9fefd", "#eef9f6", "#dcf1ec", "#10302a", "#0e9f8c", "#f2b54e"),
     seeds("#0e1a18", "#12221f", "#0a1312", "#d9f0eb", "#3fdcc4", "#d7a64e")},
    {"nord", "Nordic Frost", "Arctic, calm and cool. Nord-inspired.",
     seeds("#f8fafc", "#eef2f6", "#e0e6ee", "#2e3440", "#5e81ac", "#e5c07b"),
     seeds("#2e3440", "#343b48", "#262b35", "#eceff4", "#88c0d0", "#ebcb8b")},
    {"paper", "Warm Paper", "Ink on paper. Carries on the Kami themes.",
     seeds("#fffdf8", "#faf6ee", "#f0ebe0", "#2b2620", "#b5562b", "#d9a441"),
     seeds("#1d1a16", "#24201b", "#16130f", "#ece3d4", "#e38b5b", "#c9974a")},
    {"graphite", "Midnight Graphite", "Monochrome with zero distraction.",
     seeds("#ffffff", "#f5f5f5", "#e9e9e9", "#111111", "#1f1f1f", "#9a9a9a"),
     seeds("#111111", "#171717", "#0a0a0a", "#ededed", "#f0f0f0", "#6f6f6f")},
}};

}  // namespace

// The span refers to the table itself and stays valid while the program runs; its order is the
// order of the entries above.
std::span<const ThemeFamily> theme_families() { return families; }

// Compares ids exactly, case included: "nord" is found at the eighth entry, "Nord" is not found.
// Unknown or empty ids give null, which the caller has to handle. The pointer leads into the table
// and must not be freed.
const ThemeFamily* find_theme_family(std::string_view id) {
    for (const ThemeFamily& family : families) {
        if (family.id == id) return &family;
    }
    return nullptr;
}

}  // namespace tovimar
