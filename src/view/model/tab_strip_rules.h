#pragma once
// The rules the workspace tab strip draws by: tab colours from the tint, the close button's
// visibility, the widths of a renamed tab and of the gap a dragged tab leaves, and where a dragged
// tab lands.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/app_palette.h"

namespace tovimar {

inline constexpr float kTabMinWidth = 104.0f;
inline constexpr float kTabMaxWidth = 190.0f;

struct TabColours {
    Color background;
    Color text;
    bool operator==(const TabColours&) const = default;
};

// A parsable tint: the tint on white; else the palette's accent and accent-fg.
TabColours tab_colours(const std::string* tint, const AppPalette& palette);

// The active tab always shows its close button, another tab while the pointer is over it, a
// pinned tab never.
bool tab_close_visible(bool active, bool pinned, bool hovered);

// 8.5 px per character below U+0080 and 14 px per other character; an empty text counts as one
// blank.
float tab_text_width(std::string_view text);

// The rename input: min(360, max(56, 12 + width)); the tab holding it is 27 px wider.
float tab_rename_width(std::string_view text);
float tab_rename_min_width(std::string_view text);

// The gap a dragged tab leaves: min(190, max(104, 52 + width of its label)).
float tab_drag_gap(std::string_view label);

struct TabSpan {
    float left = 0.0f;
    float width = 0.0f;
};

// Where a dragged tab would be inserted with the pointer at `x`: before tab i over its left half,
// after it over its right half, at the end anywhere else on the strip; none off the strip.
std::optional<size_t> tab_drop_target(float x, std::span<const TabSpan> tabs, bool on_strip);

struct TabGap {
    float left = 0.0f;
    float right = 0.0f;
    bool operator==(const TabGap&) const = default;
};

// The margins every tab (by position, the source included, which gets none) moves towards while
// tab `source` of `count` is dragged towards insertion position `target`.
std::vector<TabGap> tab_gap_margins(size_t count, size_t source, std::optional<size_t> target,
                                    float gap);

}  // namespace tovimar
