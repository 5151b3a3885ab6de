/*
 * Drives selection, cursor moves, find and the typing modes over a pane with ten known rows, and
 * checks the resulting state by row index. The operations share pane.select: the range anchor
 * starts a Shift range, the visual anchor keeps a range growing with plain moves, and filter text
 * changes which rows exist. Cursor moves also leave a scroll request in pane.listing. TenRows
 * lists its folder before a test begins, and its index helpers look rows up afresh on each call.
 */
#include "pane/pane_cursor.h"

#include <gtest/gtest.h>

#include "navigation_harness.h"
#include "pane/pane_find.h"
#include "pane/pane_select_ops.h"
#include "pane/pane_typing_modes.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::NavigationHarness;
using testing::TempDir;

// Ten files "f0.txt" … "f9.txt" listed in that order.
struct TenRows {
    TempDir dir;
    NavigationHarness h;
    // Bound to h.pane, so h must be declared first.
    MidColumnPanel& pane = h.pane;

    TenRows() : h("/") {
        for (int i = 0; i < 10; ++i) dir.write("f" + std::to_string(i) + ".txt", "");
        pane.location.current_location = dir.path() + "/";
        // Fills listing.rows, which row() reads by index.
        pane_display_rows(pane);
    }
    PaneItemRef row(size_t i) const { return item_of_row(pane.listing.rows.at(i)); }
    // Puts anchor, cursor and selection on the same row, the starting point for moves and ranges.
    void cursor_on(size_t i) {
        pane.select.range_anchor = row(i);
        select_single_entry(pane, row(i));
    }
    std::optional<size_t> cursor_index() const {
        if (!pane.select.cursor) return std::nullopt;
        // Counts in the rows shown now, so a filter changes the index of the same file.
        return DisplayRows(pane).index_of(*pane.select.cursor);
    }
    std::vector<size_t> selected() const {
        std::vector<size_t> out;
        for (const PaneItemRef& item : pane.select.selection) {
            // 99 marks a selected item that is not among the rows, so a stale selection fails the
            // comparison.
            out.push_back(DisplayRows(pane).index_of(item).value_or(99));
        }
        return out;
    }
};

TEST(PaneCursorSelect, CtrlOnTheOnlySelectedRowEmptiesAll) {
    TenRows t;
    t.cursor_on(4);
    toggle_entry_selection(t.pane, t.row(4));
    EXPECT_TRUE(t.pane.select.selection.empty());
    EXPECT_FALSE(t.pane.select.cursor);

    // Row 7 is added and taken out again, and the cursor falls back to row 2, which is still
    // selected.
    toggle_entry_selection(t.pane, t.row(2));
    toggle_entry_selection(t.pane, t.row(7));
    toggle_entry_selection(t.pane, t.row(7));
    EXPECT_EQ(t.selected(), (std::vector<size_t>{2}));
    EXPECT_EQ(t.cursor_index(), 2u);
}

TEST(PaneCursorSelect, ShiftWithNoAnchorSelectsTheRowAloneAndAnchorsIt) {
    TenRows t;
    select_range_to(t.pane, t.row(6));
    EXPECT_EQ(t.selected(), (std::vector<size_t>{6}));
    EXPECT_EQ(t.pane.select.range_anchor, t.row(6));
    // The range runs from the anchor on 6 up to 3. It is stored in row order, while the cursor
    // sits on the end that was clicked.
    select_range_to(t.pane, t.row(3));
    EXPECT_EQ(t.selected(), (std::vector<size_t>{3, 4, 5, 6}));
    EXPECT_EQ(t.cursor_index(), 3u);
}

TEST(PaneCursorSelect, AllInverseAndClears) {
    TenRows t;
    toggle_entry_selection(t.pane, t.row(0));
    toggle_entry_selection(t.pane, t.row(1));
    // The cursor goes to the first row of the new selection. Inverting a full selection leaves no
    // row, and then no cursor either.
    invert_selection(t.pane);
    EXPECT_EQ(t.selected(), (std::vector<size_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(t.cursor_index(), 2u);
    select_all_entries(t.pane);
    EXPECT_EQ(t.selected().size(), 10u);
    EXPECT_EQ(t.cursor_index(), 0u);
    invert_selection(t.pane);
    EXPECT_TRUE(t.selected().empty());
    EXPECT_FALSE(t.pane.select.cursor);

    t.cursor_on(5);
    toggle_visual_mode(t.pane);
    // The three kinds of clearing go further step by step: after a bulk rename both anchor and
    // visual mode stay, the default drops the range anchor, and escape ends visual mode as well.
    clear_selection(t.pane, SelectionClear::after_bulk_rename);
    EXPECT_TRUE(t.pane.select.range_anchor && t.pane.select.visual_mode);
    clear_selection(t.pane);
    EXPECT_FALSE(t.pane.select.range_anchor);
    EXPECT_TRUE(t.pane.select.visual_mode);
    clear_selection(t.pane, SelectionClear::escape);
    EXPECT_FALSE(t.pane.select.visual_mode || t.pane.select.visual_anchor);
}

TEST(PaneCursorMove, GridStepsByItsColumns) {
    struct Case {
        size_t from;
        int64_t step;
        size_t to;
        size_t line;
    };
    for (const Case& c : {Case{2, 1, 6, 1}, Case{8, 1, 9, 2}, Case{5, -1, 1, 0},
                          Case{9, INT32_MIN, 0, 0}, Case{0, INT32_MAX, 9, 2}}) {
        TenRows t;
        t.pane.view.view_mode = PaneViewMode::grid;
        t.pane.view.grid_columns = 4;
        t.pane.view.scroll_margin = 3;
        t.cursor_on(c.from);
        move_cursor(t.pane, c.step);
        EXPECT_EQ(t.cursor_index(), c.to) << c.from << " " << c.step;
        EXPECT_EQ(t.selected(), (std::vector<size_t>{c.to}));
        // The request names a grid line and not a row. Its last value is true here and false in
        // the details and tree views.
        EXPECT_EQ(t.pane.listing.scroll_request, (PaneScrollRequest{c.line, 3, true}));
    }
}

TEST(PaneCursorMove, DetailsStepsClampAndStartFromTheTopWithoutACursor) {
    TenRows t;
    // Without a cursor the step counts from row 0, so one step down lands on row 1.
    move_cursor(t.pane, 1);
    EXPECT_EQ(t.cursor_index(), 1u);
    EXPECT_EQ(t.pane.listing.scroll_request, (PaneScrollRequest{1, 5, false}));
    move_cursor(t.pane, -5);
    EXPECT_EQ(t.cursor_index(), 0u);
    EXPECT_EQ(t.pane.select.range_anchor, t.row(0));

    TempDir empty;
    // With no rows neither call may set a cursor, and extending must not switch visual mode on.
    t.pane.location.current_location = empty.path() + "/";
    t.pane.select = {};
    move_cursor(t.pane, 1);
    extend_selection(t.pane, 1);
    EXPECT_FALSE(t.pane.select.cursor);
    EXPECT_FALSE(t.pane.select.visual_mode);
}

TEST(PaneCursorMove, ShiftDownTwiceThenPlainDownKeepsExtending) {
    TenRows t;
    t.cursor_on(3);
    // Clears what the setup may have left, so the check below sees only the Shift steps.
    t.pane.listing.scroll_request.reset();
    extend_selection(t.pane, 1);
    extend_selection(t.pane, 1);
    EXPECT_EQ(t.selected(), (std::vector<size_t>{3, 4, 5}));
    EXPECT_TRUE(t.pane.select.visual_mode);
    EXPECT_EQ(t.cursor_index(), 5u);
    EXPECT_FALSE(t.pane.listing.scroll_request);  // Details view does not scroll on Shift
    // Shift has switched visual mode on with its anchor on 3, so plain moves still stretch the
    // range: 5 + 1 gives 3 to 6, then 6 - 4 = 2 turns it round to 2 to 3.
    move_cursor(t.pane, 1);
    EXPECT_EQ(t.selected(), (std::vector<size_t>{3, 4, 5, 6}));
    move_cursor(t.pane, -4);
    EXPECT_EQ(t.selected(), (std::vector<size_t>{2, 3}));
    EXPECT_EQ(t.cursor_index(), 2u);
}

TEST(PaneCursorMove, VisualModeAnchorsAtTheCursor) {
    TenRows t;
    t.cursor_on(4);
    toggle_visual_mode(t.pane);
    EXPECT_EQ(t.pane.select.visual_anchor, t.row(4));
    move_cursor(t.pane, 2);
    EXPECT_EQ(t.selected(), (std::vector<size_t>{4, 5, 6}));
    // Leaving visual mode forgets its anchor, so the next move from 6 selects row 7 alone.
    toggle_visual_mode(t.pane);
    EXPECT_FALSE(t.pane.select.visual_anchor);
    move_cursor(t.pane, 1);
    EXPECT_EQ(t.selected(), (std::vector<size_t>{7}));
}

TEST(PaneFind, WrapsAndTriesTheCursorRowLast) {
    TenRows t;
    t.pane.select.find_text = "f0";
    t.cursor_on(9);
    // The search begins after the cursor row and wraps from 9 to 0. The cursor row itself is tried
    // last, so a sole match keeps the cursor in place.
    find_next_match(t.pane, FindDirection::next);
    EXPECT_EQ(t.cursor_index(), 0u);
    EXPECT_EQ(t.pane.select.range_anchor, t.row(0));
    find_next_match(t.pane, FindDirection::next);  // the only match is the cursor row
    EXPECT_EQ(t.cursor_index(), 0u);
    find_next_match(t.pane, FindDirection::previous);
    EXPECT_EQ(t.cursor_index(), 0u);

    // This text is in each name, so the step back from row 0 wraps to row 9.
    t.pane.select.find_text = ".txt";
    find_next_match(t.pane, FindDirection::previous);
    EXPECT_EQ(t.cursor_index(), 9u);
    EXPECT_EQ(t.pane.listing.scroll_request, (PaneScrollRequest{9, 5, false}));

    t.pane.select.find_text = "nothing";
    find_next_match(t.pane, FindDirection::next);
    EXPECT_EQ(t.cursor_index(), 9u);
}

TEST(PaneFind, TrimmedUnicodeLowerCasedNeedleOnTheName) {
    TempDir dir;
    dir.write("readme.txt", "");
    dir.write("other", "");
    dir.write("ÄRGER.md", "");
    NavigationHarness h(dir.path() + "/");
    for (const auto& [text, name] :
         {std::pair{" ReadMe ", "readme.txt"}, {"\tärGer", "ÄRGER.md"}}) {
        // Resets the selection so that the cursor of the first text cannot pass for a match of the
        // second.
        h.pane.select = {};
        h.pane.select.find_text = text;
        find_submit(h.pane);
        ASSERT_TRUE(h.pane.select.cursor) << text;
        EXPECT_EQ(h.pane.select.cursor->path, dir / name);
    }
    // A text of blanks only is no search, so the cursor stays.
    h.pane.select.find_text = "  ";
    find_next_match(h.pane, FindDirection::next);
    EXPECT_EQ(h.pane.select.cursor->path, dir / "ÄRGER.md");
}

TEST(PaneFind, StepTakesTheFilterTextWhenTheFindTextIsBlank) {
    TenRows t;
    // The filter text is copied into the find text, and the step also closes find mode.
    t.pane.select.filter_text = "f3";
    t.pane.select.find_mode = true;
    find_step(t.pane, FindDirection::next);
    EXPECT_EQ(t.pane.select.find_text, "f3");
    EXPECT_FALSE(t.pane.select.find_mode);
    EXPECT_EQ(t.row(0).path, t.dir / "f3.txt");  // the filter narrowed the rows
    EXPECT_EQ(t.pane.select.cursor, t.row(0));
}

TEST(PaneTypingModes, FilterTypingIgnoresControlsAndBackspaceRestoresTheRows) {
    TenRows t;
    type_into_filter(t.pane, "x");  // not in filter mode
    EXPECT_EQ(t.pane.select.filter_text, "");
    open_find(t.pane);
    // Filter and find mode exclude each other: opening one closes the other.
    open_filter_bar(t.pane);
    EXPECT_FALSE(t.pane.select.find_mode);
    type_into_filter(t.pane, "\t");
    EXPECT_EQ(t.pane.select.filter_text, "");
    // The rows follow each typed key: "3" leaves only f3.txt.
    type_into_filter(t.pane, "3");
    EXPECT_EQ(t.pane.listing.rows.size(), 1u);
    type_into_filter(t.pane, "Backspace");
    EXPECT_EQ(t.pane.select.filter_text, "");
    EXPECT_EQ(t.pane.listing.rows.size(), 10u);
    // The key name "Backspace" and the control character both delete, unlike the tab, which is
    // dropped.
    type_into_filter(t.pane, "a");
    type_into_filter(t.pane, "\b");
    EXPECT_EQ(t.pane.select.filter_text, "");
    EXPECT_EQ(t.pane.listing.rows.size(), 10u);

    type_into_filter(t.pane, "f1");
    leave_modes(t.pane);
    EXPECT_FALSE(t.pane.select.filter_mode);
    EXPECT_EQ(t.pane.select.filter_text, "f1");  // stays until cleared
    clear_pane_filter(t.pane);
    EXPECT_EQ(t.pane.listing.rows.size(), 10u);
}

TEST(PaneTypingModes, FindTypingAndLeavingModes) {
    TenRows t;
    open_filter_bar(t.pane);
    open_find(t.pane);
    EXPECT_FALSE(t.pane.select.filter_mode);
    // The DEL byte and the control character U+0085 are ignored. Backspace removes the whole
    // two-byte "é", so the text runs R, Ré, R, Rd.
    for (const char* key : {"R", "\x7f", "é", "\xc2\x85", "Backspace", "d"}) {
        type_into_find(t.pane, key);
    }
    EXPECT_EQ(t.pane.select.find_text, "Rd");
    t.cursor_on(2);
    toggle_visual_mode(t.pane);
    const int before = t.h.changes;
    // Ending find and visual mode together reports one change, and a second call with nothing to
    // end reports none.
    leave_modes(t.pane);
    EXPECT_FALSE(t.pane.select.find_mode || t.pane.select.visual_mode);
    EXPECT_FALSE(t.pane.select.visual_anchor);
    EXPECT_EQ(t.h.changes, before + 1);
    leave_modes(t.pane);
    EXPECT_EQ(t.h.changes, before + 1);
    close_find(t.pane);
    EXPECT_EQ(t.pane.select.find_text, "");
}

TEST(PaneCursorMove, TheFileTreeViewStepsOverItsTreeRowsWithoutTheGridFactor) {
    TenRows t;
    t.pane.view.view_mode = PaneViewMode::file_tree;
    t.pane.view.grid_columns = 4;
    t.pane.hooks.build_tree_rows = nullptr;  // the rows below stay as they are
    // Tree order is 9, 2, 5, unlike the listing. One step from the top therefore reaches row 2 at
    // tree index 1; with the grid factor it would have ended on row 5.
    for (size_t i : {9u, 2u, 5u}) t.pane.tree.rows.push_back({t.pane.listing.rows[i], 0});
    move_cursor(t.pane, 1);
    EXPECT_EQ(t.pane.select.cursor, t.row(2));
    toggle_visual_mode(t.pane);
    move_cursor(t.pane, -2);  // the tree view ignores visual mode
    EXPECT_EQ(t.pane.select.selection, std::vector<PaneItemRef>{t.row(9)});
    // From tree index 0 the range grows to index 1, and the selection keeps tree order, 9 before
    // 2.
    extend_selection(t.pane, 1);
    EXPECT_EQ(t.pane.select.selection, (std::vector<PaneItemRef>{t.row(9), t.row(2)}));
    EXPECT_EQ(t.pane.listing.scroll_request, (PaneScrollRequest{1, 5, false}));
    select_all_entries(t.pane);
    EXPECT_EQ(t.pane.select.selection.size(), 3u);
}

}  // namespace
}  // namespace tovimar
