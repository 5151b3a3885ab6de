#pragma once
// The Details header's rules: cell titles with their sort arrows, what a click on a title does to
// the sort, and the view-mode button's state.

#include <cstddef>
#include <optional>
#include <string>

#include "pane/mid_column_panel.h"

namespace tovimar {

// " ↑" when the pane is sorted by the column ascending, " ↓" descending, else "" (translated).
std::string sort_indicator(const PaneViewSettings& view, size_t column);

// The column's title ("Name", "Size", "Modified", "Type" or "Type/Attrs" when the line mode
// shows permissions) followed by its sort indicator, translated.
std::string column_title(const PaneViewSettings& view, size_t column);

// A click on a title: the same column flips the direction; another column sorts by it, Size and
// Modified largest and newest first, Name and Type ascending.
void sort_by_header_click(PaneViewSettings& view, size_t column);

// A choice in the toolbar's Sort menu, against the column the menu found when it opened: that
// column flips the direction; another sorts by it, Name ascending, the others descending.
void sort_by_menu_choice(PaneViewSettings& view, size_t column, std::optional<size_t> captured);

struct ViewModeButton {
    bool enabled = true;
    bool shows_tree_icon = true;  // else the list icon
    std::string tooltip;          // translated
    PaneViewMode next = PaneViewMode::file_tree;
    bool operator==(const ViewModeButton&) const = default;
};

// Local panes switch between File tree and Details (Grid goes to File tree); other sources
// disable the button.
ViewModeButton view_mode_button(const MidColumnPanel& pane);

}  // namespace tovimar
