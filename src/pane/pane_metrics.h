#pragma once
// The metrics the Details header and rows share: row height by list density, which columns a
// narrow pane hides, tiles per grid line, the measured pane width, and resizing the columns by
// dragging a header separator.

#include <array>
#include <cstddef>
#include <string_view>

#include "pane/mid_column_panel.h"

namespace tovimar {

inline constexpr size_t kNameColumn = 0;
inline constexpr size_t kSizeColumn = 1;
inline constexpr size_t kModifiedColumn = 2;
inline constexpr size_t kTypeColumn = 3;
inline constexpr std::array<float, 4> kDefaultColumnWidths{160.0f, 88.0f, 132.0f, 64.0f};
inline constexpr float kMinNameWidth = 80.0f;
inline constexpr float kMinColumnWidth = 48.0f;

// "compact" 22, "comfy" 32, anything else 26.
float row_height_for_density(std::string_view list_density);

struct ColumnFlags {
    bool show_modified = true;
    bool show_type = true;
    bool operator==(const ColumnFlags&) const = default;
};

// A width of 0 (not measured yet) shows every column; Modified from 380, Type from 520.
ColumnFlags column_flags_for_width(float width);

// floor((width − 24) ÷ 120), at least 1.
unsigned grid_columns_for_width(float width);

// Row height from the density; column flags and grid columns from the pane's measured width.
void apply_pane_metrics(MidColumnPanel& pane, std::string_view list_density);

// Stores a measured width when it moved by more than 0.5 px; true when it did.
bool store_pane_width(PaneWidth& width, float measured);

// The width the Name column may not go below: its own width, at least 80.
float name_column_min_width(const PaneViewSettings& view);

// A press on the separator of `column` at pointer x.
void begin_column_resize(PaneViewSettings& view, size_t column, float x);
// Pointer at x during a resize: start width + the distance moved, kept at or above the column's
// minimum (80 Name, 48 the others). False when no resize is under way.
bool update_column_resize(PaneViewSettings& view, float x);
// True when a resize was under way.
bool end_column_resize(PaneViewSettings& view);
// A double click on a separator: the column's default width back, any resize ended.
void reset_column_width(PaneViewSettings& view, size_t column);

}  // namespace tovimar
