/*
 * Runs the pure decisions behind a row click and a row's look against fixed inputs, with no widget
 * or pane built. The press tests feed bare flags and compare the whole result, so an extra effect
 * fails as well as a missing one. The state test shares one selection, cursor and context over
 * four entries and then changes them in place, so its later checks depend on the earlier
 * assignments.
 */
#include "pane/row_interaction.h"

#include <gtest/gtest.h>

#include "pane/row_states.h"

namespace tovimar {
namespace {

TEST(RowInteraction, LeftPressDecisions) {
    struct Case {
        // Filled by position, so reordering its flags changes what each row below means without a
        // compile error. The third flag beats the fourth: with both set the result is range_to,
        // not toggle.
        RowPressInput input;
        RowPress expected;
    };
    const Case cases[] = {
        // mouse clicks off: only activation
        {{false, true, false, false, false, true}, {true, RowSelect::none, false}},
        // first press into an inactive pane selects, never opens
        {{true, false, false, false, false, true}, {false, RowSelect::select_single, false}},
        {{true, false, true, true, true, true}, {false, RowSelect::select_single, false}},
        // active pane
        {{true, true, true, false, false, false}, {false, RowSelect::range_to, false}},
        {{true, true, true, true, false, false}, {false, RowSelect::range_to, false}},
        {{true, true, false, true, true, false}, {false, RowSelect::toggle, false}},
        {{true, true, false, false, true, true}, {false, RowSelect::keep_pressed, false}},
        {{true, true, false, false, false, false}, {false, RowSelect::select_single, false}},
        {{true, true, false, false, false, true}, {false, RowSelect::select_single, true}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(decide_row_press(cases[i].input), cases[i].expected) << i;
    }
}

TEST(RowInteraction, RightPressAndDoubleClick) {
    EXPECT_EQ(decide_row_right_press(false, true, false), (RowPress{true, RowSelect::none, false}));
    // The toggle flag outranks the last one. Without it, the last flag decides between leaving the
    // selection alone and select_single.
    EXPECT_EQ(decide_row_right_press(true, true, true).select, RowSelect::toggle);
    EXPECT_EQ(decide_row_right_press(true, false, false).select, RowSelect::select_single);
    EXPECT_EQ(decide_row_right_press(true, false, true).select, RowSelect::none);

    EXPECT_EQ(decide_row_double_click("/d/a.txt", false, true),
              (RowDoubleClick{"/d/a.txt dir=false click=true", true}));
    EXPECT_EQ(decide_row_double_click("/d/sub", true, false),
              (RowDoubleClick{"/d/sub dir=true click=false", false}));
}

TEST(RowStates, FromSelectionCursorStagingAndDrop) {
    const PaneEntry file = make_pane_entry("a.txt", "/d/a.txt", 1, false);
    const PaneEntry folder = make_pane_entry("sub", "/d/sub", 0, true);
    // Shares its path with the cut file, so only its name ".." can keep it from showing as cut.
    const PaneEntry dots = make_pane_entry("..", "/d/a.txt", 0, false);
    const PaneEntry hidden = make_pane_entry(".cfg", "/d/.cfg", 0, false);
    PaneSelectionState select;
    select.selection = {{"/d/sub", true}};
    // The file is absent from the selection list, yet its first two expected states are true: the
    // cursor row counts as well.
    select.cursor = PaneItemRef{"/d/a.txt", false};
    const std::set<std::string> cut{"/d/a.txt"};
    RowStateContext context{true, &cut, std::string("/d/sub")};

    EXPECT_EQ(row_states(file, select, context), (RowStates{true, true, true, true, false, false}));
    EXPECT_EQ(row_states(folder, select, context),
              (RowStates{true, true, false, false, false, true}));
    EXPECT_FALSE(row_states(dots, select, context).cut);
    EXPECT_EQ(row_states(hidden, select, context),
              (RowStates{false, false, false, false, true, false}));
    // Only the second state of the folder row drops; its selection and drop target do not depend
    // on the pane being active.
    context.active = false;
    EXPECT_EQ(row_states(folder, select, context),
              (RowStates{true, false, false, false, false, true}));
    // A folder path on a file row is no drop target; a file item never matches a folder row.
    select.selection = {{"/d/sub", false}};
    context.drop_folder = "/d/a.txt";
    EXPECT_FALSE(row_states(folder, select, context).selected);
    EXPECT_FALSE(row_states(file, select, context).drop_target);
}

}  // namespace
}  // namespace tovimar
