/*
 * Derives a pane's layout values from its width and density setting, and runs the dragging of
 * column edges. A measured width is first kept by store_pane_width, and apply_pane_metrics then
 * turns it into row height, visible columns and grid columns. A column drag lives in
 * view.column_resize from begin to end, with updates in between.
 */
#include "pane/pane_metrics.h"

#include <algorithm>
#include <cmath>

namespace tovimar {

float row_height_for_density(std::string_view list_density) {
    if (list_density == "compact") return 22.0f;
    if (list_density == "comfy") return 32.0f;
    // Any other density text, an empty one included, gets this middle height.
    return 26.0f;
}

ColumnFlags column_flags_for_width(float width) {
    // Before the first measurement the width is 0, and both columns show. Afterwards 400 shows the
    // modified column but not the type column.
    const bool unmeasured = width == 0.0f;
    return {unmeasured || width >= 380.0f, unmeasured || width >= 520.0f};
}

unsigned grid_columns_for_width(float width) {
    const float columns = std::floor((width - 24.0f) / 120.0f);
    // A width of 624 gives 5 columns. Narrow panes give zero or a negative number, so the
    // comparison comes before the cast, which is undefined for negative results.
    return columns > 1.0f ? static_cast<unsigned>(columns) : 1u;
}

void apply_pane_metrics(MidColumnPanel& pane, std::string_view list_density) {
    pane.view.row_height = row_height_for_density(list_density);
    const ColumnFlags flags = column_flags_for_width(pane.width.pixels);
    pane.view.show_modified_column = flags.show_modified;
    pane.view.show_type_column = flags.show_type;
    pane.view.grid_columns = grid_columns_for_width(pane.width.pixels);
}

bool store_pane_width(PaneWidth& width, float measured) {
    // Compared with the last stored width, so small changes add up: from 400, 400.4 is ignored but
    // 400.6 is stored.
    if (std::fabs(measured - width.pixels) <= 0.5f) return false;
    width.pixels = measured;
    return true;
}

float name_column_min_width(const PaneViewSettings& view) {
    return std::max(view.column_widths.empty() ? 0.0f : view.column_widths[kNameColumn],
                    kMinNameWidth);
}

void begin_column_resize(PaneViewSettings& view, size_t column, float x) {
    if (column >= view.column_widths.size()) return;
    view.column_resize = ColumnResize{column, x, view.column_widths[column]};
}

bool update_column_resize(PaneViewSettings& view, float x) {
    // The column is checked again because the widths may have changed since the drag began.
    if (!view.column_resize || view.column_resize->column >= view.column_widths.size()) {
        return false;
    }
    const ColumnResize& resize = *view.column_resize;
    const float floor_width = resize.column == kNameColumn ? kMinNameWidth : kMinColumnWidth;
    view.column_widths[resize.column] =
        std::max(resize.start_width + (x - resize.start_x), floor_width);
    return true;
}

bool end_column_resize(PaneViewSettings& view) {
    const bool was_active = view.column_resize.has_value();
    view.column_resize.reset();
    return was_active;
}

void reset_column_width(PaneViewSettings& view, size_t column) {
    if (column < view.column_widths.size() && column < kDefaultColumnWidths.size()) {
        view.column_widths[column] = kDefaultColumnWidths[column];
    }
    // A drag left active would overwrite the default width at its next update.
    view.column_resize.reset();
}

}  // namespace tovimar
