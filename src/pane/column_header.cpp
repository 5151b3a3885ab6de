/*
 * Ties the Details columns to sort modes and works out titles, sort changes and the view-mode
 * button from the pane's settings. The two sort functions only edit the settings passed in; no
 * rows are reordered here. Titles read those same settings, so they must be fetched again after a
 * change for the arrow to be right.
 */
#include "pane/column_header.h"

#include <array>

#include "data/translation.h"
#include "ops/line_mode.h"
#include "pane/pane_metrics.h"

namespace tovimar {
namespace {

// Indexed by column number, as is the array below; both must keep the same order as the columns.
constexpr std::array<SortMode, 4> kColumnSort{SortMode::name, SortMode::size, SortMode::modified,
                                              SortMode::type};
constexpr std::array<bool, 4> kColumnStartsAscending{true, false, false, true};

}  // namespace

std::string sort_indicator(const PaneViewSettings& view, size_t column) {
    // The range check comes first because it guards the array access.
    if (column >= kColumnSort.size() || view.sort_mode != kColumnSort[column]) return {};
    return tr(view.ascending ? " ↑" : " ↓");
}

std::string column_title(const PaneViewSettings& view, size_t column) {
    std::string title;
    switch (column) {
        case kNameColumn:
            title = tr("Name");
            break;
        case kSizeColumn:
            title = tr("Size");
            break;
        case kModifiedColumn:
            title = tr("Modified");
            break;
        // Any other column number lands here too, and beyond the table it gets no arrow.
        default:
            title = tr(linemode_shows_permissions(view.line_mode) ? "Type/Attrs" : "Type");
            break;
    }
    return title + sort_indicator(view, column);
}

void sort_by_header_click(PaneViewSettings& view, size_t column) {
    if (column >= kColumnSort.size()) return;
    // A first click on Size sorts descending; a second finds the mode already set and turns it
    // ascending.
    if (view.sort_mode == kColumnSort[column]) {
        view.ascending = !view.ascending;
        return;
    }
    view.sort_mode = kColumnSort[column];
    view.ascending = kColumnStartsAscending[column];
}

void sort_by_menu_choice(PaneViewSettings& view, size_t column, std::optional<size_t> captured) {
    if (column >= kColumnSort.size()) return;
    // Compared with the column captured earlier, not the current sort mode. An empty `captured`
    // equals no column, so the choice then sets the mode and its starting direction.
    if (captured == column) {
        view.ascending = !view.ascending;
        return;
    }
    view.sort_mode = kColumnSort[column];
    // Type starts descending here but ascending from a header click, so the table of starting
    // directions is not used.
    view.ascending = column == kNameColumn;
}

ViewModeButton view_mode_button(const MidColumnPanel& pane) {
    ViewModeButton button;
    const bool tree = pane.view.view_mode == PaneViewMode::file_tree;
    button.shows_tree_icon = !tree;
    // Only the tree is tested for, so every other mode leads to it. This is set even when the
    // button is disabled below; callers must check `enabled`.
    button.next = tree ? PaneViewMode::details : PaneViewMode::file_tree;
    if (!is_local_source(pane.location.source)) {
        button.enabled = false;
        button.tooltip = tr("File tree is local-folder only");
    } else {
        button.tooltip = tr(tree ? "List view" : "File tree view");
    }
    return button;
}

}  // namespace tovimar
