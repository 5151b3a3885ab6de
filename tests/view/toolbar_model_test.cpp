/*
 * Pins down the toolbar as plain data: which buttons a width class yields, how a row that is too
 * long gives buttons up to the More menu, and what the More, Layout and Sort menus hold. The model
 * functions are called directly, with no window, and their results are mostly flattened into one
 * string, so a change of order fails as well as a missing item. The language column is shared by
 * the whole process, so the test that switches it to German puts it back to 0 before it checks
 * anything.
 */
#include "view/model/toolbar_model.h"

#include <gtest/gtest.h>

#include "data/translation.h"
#include "pane/column_header.h"
#include "workspace/width_class.h"

namespace tovimar {
namespace {

// Writes the group number straight before the id, so undo in group 3 reads "3undo". A space
// follows the last item too, and the expected strings end with it.
std::string ids(const std::vector<ToolbarButtonSpec>& row) {
    std::string out;
    for (const ToolbarButtonSpec& spec : row) out += std::to_string(spec.group) + spec.id + " ";
    return out;
}

TEST(ToolbarModel, WideFrom1100PixelsShowsOrganizeAndToolsElseMore) {
    set_language_column(0);
    for (const auto& [width, wide] : {std::pair{1099.0f, false}, {1100.0f, true}}) {
        uint8_t width_class = 0;
        EXPECT_EQ(apply_viewport_width(width_class, width).toolbar_wide, wide) << width;
    }
    EXPECT_EQ(ids(toolbar_buttons(false, true)),
              "1back 1forward 1up 1refresh 2cut 2copy 2paste 2rename 2delete 3undo 3redo "
              "3tb-create-new-folder 3tb-create-more 4toggle-hidden 4view-details 4view-grid "
              "4view-tree 4sort-menu 4layout 4tb-more ");
    EXPECT_EQ(ids(toolbar_buttons(true, true)),
              "1back 1forward 1up 1refresh 2cut 2copy 2paste 2rename 2delete 3undo 3redo "
              "3tb-create-new-folder 3tb-create-more 3tb-organize 4toggle-hidden 4view-details "
              "4view-grid 4view-tree 4sort-menu 4layout 5remote 5scan 5quick-look 5shell ");
}

TEST(ToolbarModel, TooltipsKeepTheirShortcutUntranslated) {
    set_language_column(language_index("de"));
    std::map<std::string, std::string> tips;
    for (const ToolbarButtonSpec& spec : toolbar_buttons(true, false)) tips[spec.id] = spec.tooltip;
    set_language_column(0);
    EXPECT_EQ(tips["undo"], "Rückgängig  Ctrl+Z");
    // The shortcut follows the translated text after two spaces. Only the last three characters
    // are compared, so the translated wording in front of ":" stays free to change.
    EXPECT_EQ(tips["shell"].substr(tips["shell"].size() - 3), "  :");
    EXPECT_EQ(tips["toggle-hidden"], ".-Elemente anzeigen");
    EXPECT_TRUE(tips["tb-create-more"].empty());
}

// The row as laid out: 32 px buttons, the New split 48 px, "tb-more" 90 px with its text.
std::vector<ToolbarRowItem> laid_out_row(bool wide) {
    std::vector<ToolbarRowItem> row;
    for (const ToolbarButtonSpec& spec : toolbar_buttons(wide, true)) {
        // The two New buttons take up one split button in the row: the first is skipped and the
        // second stands for both, as "tb-create-split".
        if (spec.id == "tb-create-new-folder") continue;
        if (spec.id == "tb-create-more") row.push_back({"tb-create-split", spec.group, 48});
        else row.push_back({spec.id, spec.group, spec.id == "tb-more" ? 90 : 32});
    }
    return row;
}

std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : " ") + id;
    return out;
}

TEST(ToolbarModel, ANarrowRowGivesWayFromTheViewGroupsRightEnd) {
    // 751 px whole; 708 with "tb-more" as icon and chevron (47 px).
    struct Case {
        int room;
        bool more_text;
        const char* moved;
    };
    // The whole row is 682 px of buttons, 15 gaps of 2 and 3 separators of 13, which makes 751.
    // Dropping the More text saves 43, and a moved 32 px button saves 34 with its gap. For 600 px
    // that runs 708, 674, 640, 606, 572, so four buttons go. A group's last button takes its
    // separator along. The first group never moves, so at 100 px the row stays 194 px wide. Moved
    // ids are listed in row order, not in the order they left.
    const Case cases[] = {
        {751, true, ""},
        {750, false, ""},
        {708, false, ""},
        {707, false, "layout"},
        {600, false, "view-grid view-tree sort-menu layout"},
        {300, false,
         "paste rename delete undo redo tb-create-split toggle-hidden view-details view-grid "
         "view-tree sort-menu layout"},
        {100, false,
         "cut copy paste rename delete undo redo tb-create-split toggle-hidden view-details "
         "view-grid view-tree sort-menu layout"},
    };
    const ToolbarSpacing spacing{.button_gap = 2, .separator = 13, .more_without_text = 47};
    for (const Case& c : cases) {
        const ToolbarGiveWay way = toolbar_give_way(laid_out_row(false), spacing, c.room);
        EXPECT_EQ(way.more_text, c.more_text) << c.room;
        EXPECT_EQ(joined(way.moved), c.moved) << c.room;
    }
    // The wide row has no More menu to take anything.
    EXPECT_EQ(toolbar_give_way(laid_out_row(true), spacing, 300), ToolbarGiveWay{});
}

// An entry's id is the button's id behind "more-". The split has no entry of its own: it opens up
// again into the two buttons it stands for, so four moved ids give five entries.
TEST(ToolbarModel, MovedButtonsBecomeMoreEntriesThatRunAsTheyDo) {
    std::string entries;
    for (const ToolbarMenuEntry& entry :
         more_menu_moved_entries({"paste", "tb-create-split", "toggle-hidden", "layout"}, false)) {
        entries += entry.id + "=" + entry.label + "; ";
    }
    EXPECT_EQ(entries,
              "more-paste=Paste; more-tb-create-new-folder=New folder; more-tb-create-more=New; "
              "more-toggle-hidden=show . items; more-layout=Layout; ");
}

TEST(ToolbarModel, LayoutMenuDisablesAddingAtSixPanesAndChecksOpenDocks) {
    for (const size_t panes : {size_t{5}, size_t{6}}) {
        // The dock flag changes along with the pane count, so both states of the bottom check mark
        // are seen in the two rounds.
        LayoutMenuCapture capture{.pane_count = panes, .bottom_open = panes == 6};
        for (const ToolbarMenuEntry& entry : layout_menu_entries(capture)) {
            if (entry.id.starts_with("layout-add-")) EXPECT_EQ(entry.enabled, panes < 6);
            if (entry.id == "layout-close") EXPECT_TRUE(entry.enabled);
            if (entry.id == "layout-toggle-bottom") EXPECT_EQ(entry.checked, panes == 6);
            if (entry.id == "layout-toggle-left") EXPECT_FALSE(entry.checked);
        }
    }
    DockLayout docks = initial_dock_layout();
    EXPECT_FALSE(capture_layout_menu(2, docks).bottom_open);
    // The starting layout has the bottom dock closed; the toggle must open it and leave the left
    // dock open and the right one closed.
    toggle_bottom_dock(docks);
    const LayoutMenuCapture open = capture_layout_menu(2, docks);
    EXPECT_TRUE(open.bottom_open);
    EXPECT_TRUE(open.left_open);
    EXPECT_FALSE(open.right_open);
}

TEST(ToolbarModel, SortMenuOnASizeSortedPane) {
    PaneViewSettings view;
    view.sort_mode = SortMode::size;
    view.ascending = false;
    // The column is taken when the menu opens and handed back with the choice, which is how a
    // second pick of the same column is told from a new one.
    const std::optional<size_t> captured = column_sort_key(view.sort_mode);
    std::string checked;
    for (const ToolbarMenuEntry& entry : sort_menu_entries(captured))
        if (entry.checked) checked += entry.id;
    EXPECT_EQ(checked, "sort-size");

    struct Case {
        size_t column;
        SortMode mode;
        bool ascending;
    };
    // Column 1 is the captured one, so picking it only flips the direction, from descending to
    // ascending. Another column changes the mode: name ends ascending, type and modified
    // descending.
    for (const Case& c : {Case{1, SortMode::size, true}, Case{0, SortMode::name, true},
                          Case{3, SortMode::type, false}, Case{2, SortMode::modified, false}}) {
        PaneViewSettings chosen = view;
        sort_by_menu_choice(chosen, c.column, captured);
        EXPECT_EQ(chosen.sort_mode, c.mode) << c.column;
        EXPECT_EQ(chosen.ascending, c.ascending) << c.column;
    }
    // Natural order belongs to no column, which is why the captured key is an optional.
    EXPECT_EQ(column_sort_key(SortMode::natural), std::nullopt);
}

}  // namespace
}  // namespace tovimar
