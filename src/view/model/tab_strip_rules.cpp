/*
 * Pure calculations for the tab strip, with no state kept between calls. tab_text_width estimates
 * the label widths behind the rename and drag sizes. For a drag, tab_drop_target turns the pointer
 * into an insertion position, which tab_gap_margins turns into the margin that opens the gap.
 */
#include "view/model/tab_strip_rules.h"

#include <algorithm>

#include "settings/color.h"

namespace tovimar {

TabColours tab_colours(const std::string* tint, const AppPalette& palette) {
    if (tint) {
        // Alpha is forced to 1, so a translucent tint still gives an opaque tab.
        if (const auto colour = parse_hex_color(*tint))
            return {with_alpha(*colour, 1.0f), white_color};
    }
    return {palette[PaletteToken::Accent], palette[PaletteToken::AccentFg]};
}

bool tab_close_visible(bool active, bool pinned, bool hovered) {
    return !pinned && (active || hovered);
}

// UTF-8 continuation bytes add nothing, so each character counts once: "aé" is 8.5 + 14 = 22.5.
float tab_text_width(std::string_view text) {
    if (text.empty()) text = " ";
    float width = 0.0f;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            width += 8.5f;
        } else if ((byte & 0xC0) != 0x80) {  // the first byte of a longer character
            width += 14.0f;
        }
    }
    return width;
}

float tab_rename_width(std::string_view text) {
    return std::min(360.0f, std::max(56.0f, 12.0f + tab_text_width(text)));
}

float tab_rename_min_width(std::string_view text) { return tab_rename_width(text) + 27.0f; }

float tab_drag_gap(std::string_view label) {
    return std::min(kTabMaxWidth, std::max(kTabMinWidth, 52.0f + tab_text_width(label)));
}

std::optional<size_t> tab_drop_target(float x, std::span<const TabSpan> tabs, bool on_strip) {
    for (size_t i = 0; i < tabs.size(); ++i) {
        const TabSpan& tab = tabs[i];
        // Spans include their left edge but not their right, so touching tabs never both match.
        // The position returned still counts the dragged tab.
        if (x >= tab.left && x < tab.left + tab.width) {
            return x < tab.left + tab.width / 2 ? i : i + 1;
        }
    }
    if (on_strip) return tabs.size();
    return std::nullopt;
}

std::vector<TabGap> tab_gap_margins(size_t count, size_t source, std::optional<size_t> target,
                                    float gap) {
    std::vector<TabGap> margins(count);
    if (!target || source >= count || count < 2) return margins;
    // Taking out the source shifts later positions down by one. With 4 tabs, source 1 and target
    // 3, placed is 2 and tab 3 gets the left margin; target 4 gives 3, past the remaining tabs, so
    // tab 3 gets a right margin instead.
    const size_t placed = source < *target ? *target - 1 : *target;
    size_t p = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i == source) continue;
        if (placed < count - 1) {
            if (p == placed) margins[i].left = gap;
        } else if (p == count - 2) {
            margins[i].right = gap;
        }
        ++p;
    }
    return margins;
}

}  // namespace tovimar
