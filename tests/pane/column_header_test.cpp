/*
 * Checks the file list's header: how clicks change the sort, which title carries the arrow, and
 * what the view mode button offers. Each test starts from default-constructed settings or a
 * default pane and edits fields directly, so the expectations also pin those defaults. In the
 * click test one settings object passes through all the steps, so each result depends on the
 * clicks before it.
 */
#include "pane/column_header.h"

#include <gtest/gtest.h>

#include "pane/pane_metrics.h"

namespace tovimar {
namespace {

TEST(ColumnHeader, ClicksFollowTheSortTable) {
    PaneViewSettings view;  // name, ascending
    sort_by_header_click(view, kSizeColumn);
    EXPECT_EQ(view.sort_mode, SortMode::size);
    EXPECT_FALSE(view.ascending);  // largest first
    sort_by_header_click(view, kSizeColumn);
    EXPECT_TRUE(view.ascending);  // then smallest first
    sort_by_header_click(view, kNameColumn);
    EXPECT_EQ(view.sort_mode, SortMode::name);
    EXPECT_TRUE(view.ascending);  // A to Z
    // The direction is not carried over from the previous column: name was ascending, yet modified
    // starts descending.
    sort_by_header_click(view, kModifiedColumn);
    EXPECT_EQ(view.sort_mode, SortMode::modified);
    EXPECT_FALSE(view.ascending);
    sort_by_header_click(view, kTypeColumn);
    EXPECT_EQ(view.sort_mode, SortMode::type);
    EXPECT_TRUE(view.ascending);
    sort_by_header_click(view, kTypeColumn);
    EXPECT_FALSE(view.ascending);
}

TEST(ColumnHeader, TitlesCarryTheSortArrow) {
    PaneViewSettings view;
    EXPECT_EQ(column_title(view, kNameColumn), "Name ↑");
    EXPECT_EQ(column_title(view, kSizeColumn), "Size");
    view.ascending = false;
    EXPECT_EQ(sort_indicator(view, kNameColumn), " ↓");
    EXPECT_EQ(sort_indicator(view, kTypeColumn), "");
    // Natural order belongs to no column, so even the name title, which had the arrow until now,
    // loses it.
    view.sort_mode = SortMode::natural;
    EXPECT_EQ(column_title(view, kNameColumn), "Name");
    EXPECT_EQ(column_title(view, kModifiedColumn), "Modified");
    EXPECT_EQ(column_title(view, kTypeColumn), "Type");
    view.line_mode = "permissions";
    EXPECT_EQ(column_title(view, kTypeColumn), "Type/Attrs");
}

TEST(ColumnHeader, ViewModeButtonBySourceAndMode) {
    MidColumnPanel pane;
    ViewModeButton button = view_mode_button(pane);
    EXPECT_EQ(button, (ViewModeButton{true, true, "File tree view", PaneViewMode::file_tree}));
    pane.view.view_mode = PaneViewMode::grid;
    EXPECT_EQ(view_mode_button(pane).next, PaneViewMode::file_tree);
    pane.view.view_mode = PaneViewMode::file_tree;
    EXPECT_EQ(view_mode_button(pane),
              (ViewModeButton{true, false, "List view", PaneViewMode::details}));
    // Details mode gave an enabled button above, so only the search source can be what disables it
    // here.
    pane.view.view_mode = PaneViewMode::details;
    pane.location.source = SearchResultsSource{"x", std::nullopt};
    button = view_mode_button(pane);
    EXPECT_FALSE(button.enabled);
    EXPECT_EQ(button.tooltip, "File tree is local-folder only");
}

}  // namespace
}  // namespace tovimar
