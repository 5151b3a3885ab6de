#pragma once
// The selection of a pane: one item, a toggled item, a range from the anchor, all rows, the
// inverse and none. Rows are taken in display order, brought up to date first. Each operation
// redraws the pane and lets the File tree view follow the cursor.

#include <optional>
#include <vector>

#include "pane/mid_column_panel.h"

namespace tovimar {

// The rows in display order: the tree rows in the File tree view, else the pane's rows.
class DisplayRows {
public:
    explicit DisplayRows(const MidColumnPanel& pane);
    size_t size() const { return tree_ ? tree_->size() : rows_->size(); }
    bool empty() const { return size() == 0; }
    const PaneEntry& operator[](size_t i) const { return tree_ ? (*tree_)[i].entry : (*rows_)[i]; }
    std::optional<size_t> index_of(const PaneItemRef& item) const;
    // The cursor's index; 0 when there is no cursor or it is not listed.
    size_t cursor_index(const MidColumnPanel& pane) const;

private:
    const ShownRows* rows_ = nullptr;
    const std::vector<PaneTreeRow>* tree_ = nullptr;
};

// Brings the rows up to date and takes them in display order.
DisplayRows pane_display_rows(MidColumnPanel& pane);

inline PaneItemRef item_of_row(const PaneEntry& row) { return {row.path(), row.is_dir}; }

// Redraw, then the File tree view brings the cursor's row into view.
void redraw_following_cursor(MidColumnPanel& pane);

// The cursor and the whole selection become the item.
void select_single_entry(MidColumnPanel& pane, const PaneItemRef& item);

// A selected item leaves the selection and the cursor goes to the last item left (none when
// empty); any other item is appended and becomes the cursor.
void toggle_entry_selection(MidColumnPanel& pane, const PaneItemRef& item);

// The rows from the range anchor (else the cursor) to the item, in display order; the item
// becomes the cursor. Without an anchor in the rows the item is selected alone and anchors.
void select_range_to(MidColumnPanel& pane, const PaneItemRef& item);

// Every row, the cursor on the first.
void select_all_entries(MidColumnPanel& pane);

// Every row that was not selected, the cursor on the first of them.
void invert_selection(MidColumnPanel& pane);

enum class SelectionClear {
    plain,              // cursor, selection and range anchor
    escape,             // also visual mode and its anchor
    after_bulk_rename,  // cursor and selection only
};
void clear_selection(MidColumnPanel& pane, SelectionClear kind = SelectionClear::plain);

}  // namespace tovimar
