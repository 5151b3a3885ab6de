#include "pane/pane_metrics.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(PaneMetrics, RowHeightByDensity) {
    const std::pair<const char*, float> cases[] = {
        {"compact", 22}, {"comfy", 32}, {"default", 26}, {"roomy", 26}, {"", 26}};
    for (const auto& [density, height] : cases) {
        EXPECT_EQ(row_height_for_density(density), height) << density;
    }
}

TEST(PaneMetrics, ColumnFlagsAndGridByWidth) {
    struct Case {
        float width;
        bool modified;
        bool type;
        unsigned grid;
    };
    const Case cases[] = {
        {0, true, true, 1},    {379, false, false, 2}, {380, true, false, 2},
        {500, true, false, 3}, {519, true, false, 4},  {520, true, true, 4},
        {400, true, false, 3}, {200, false, false, 1}, {24, false, false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(column_flags_for_width(c.width), (ColumnFlags{c.modified, c.type})) << c.width;
        EXPECT_EQ(grid_columns_for_width(c.width), c.grid) << c.width;
    }
}

TEST(PaneMetrics, ApplyWritesThePaneFields) {
    MidColumnPanel pane;
    pane.width.pixels = 500;
    apply_pane_metrics(pane, "compact");
    EXPECT_EQ(pane.view.row_height, 22);
    EXPECT_TRUE(pane.view.show_modified_column);
    EXPECT_FALSE(pane.view.show_type_column);
    EXPECT_EQ(pane.view.grid_columns, 3u);
}

TEST(PaneMetrics, WidthStoredOnlyWhenItMovesMoreThanHalfAPixel) {
    PaneWidth width;
    EXPECT_TRUE(store_pane_width(width, 400.0f));
    EXPECT_FALSE(store_pane_width(width, 400.5f));
    EXPECT_FALSE(store_pane_width(width, 399.5f));
    EXPECT_TRUE(store_pane_width(width, 400.75f));
    EXPECT_EQ(width.pixels, 400.75f);
}

TEST(PaneMetrics, SeparatorDragResizesWithinLimits) {
    PaneViewSettings view;
    begin_column_resize(view, kSizeColumn, 300);
    EXPECT_TRUE(update_column_resize(view, 350));
    EXPECT_EQ(view.column_widths[kSizeColumn], 138);
    EXPECT_TRUE(update_column_resize(view, -500));
    EXPECT_EQ(view.column_widths[kSizeColumn], 48);
    EXPECT_TRUE(end_column_resize(view));
    EXPECT_FALSE(end_column_resize(view));
    EXPECT_FALSE(update_column_resize(view, 400));

    reset_column_width(view, kSizeColumn);
    EXPECT_EQ(view.column_widths[kSizeColumn], 88);

    begin_column_resize(view, kModifiedColumn, 0);
    reset_column_width(view, kModifiedColumn);
    EXPECT_FALSE(view.column_resize);
    EXPECT_EQ(view.column_widths[kModifiedColumn], 132);

    begin_column_resize(view, kNameColumn, 100);
    update_column_resize(view, -1000);
    EXPECT_EQ(view.column_widths[kNameColumn], 80);
    EXPECT_EQ(name_column_min_width(view), 80);
    view.column_widths[kNameColumn] = 40;
    EXPECT_EQ(name_column_min_width(view), 80);
}

}  // namespace
}  // namespace tovimar
