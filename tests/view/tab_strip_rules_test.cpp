/*
 * Checks the rules of the tab strip: text widths, where a dragged tab would land, which margins
 * open to show that place, when the close button is visible, and which colours a tab gets. In a
 * drag, tab_drop_target gives an insertion index and tab_gap_margins takes one, so both must count
 * positions in the same way, with the dragged tab still in the row.
 */
#include "view/model/tab_strip_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "data/app_settings.h"

namespace tovimar {
namespace {

std::string cjk(int count) {
    std::string text;
    // One character is three bytes in UTF-8, so a width taken from the byte count would come out
    // too large.
    for (int i = 0; i < count; ++i) text += "\xe6\xbc\xa2";  // U+6F22
    return text;
}

TEST(TabStripRules, Widths) {
    // The gap is 52 plus the text width, held between 104 and 190. An ASCII letter counts 8.5 and
    // a CJK character 14, so abc gives 77.5, raised to 104, and twenty CJK characters give 332,
    // cut to 190.
    EXPECT_FLOAT_EQ(tab_drag_gap("abc"), 104.0f);
    EXPECT_FLOAT_EQ(tab_drag_gap(cjk(20)), 190.0f);
    EXPECT_FLOAT_EQ(tab_drag_gap(cjk(7)), 150.0f);  // 52 + 98
    // The rename field is 12 plus the text width, held between 56 and 360.
    EXPECT_FLOAT_EQ(tab_rename_width(""), 56.0f);
    EXPECT_FLOAT_EQ(tab_rename_min_width(""), 83.0f);
    EXPECT_FLOAT_EQ(tab_rename_width("abcdefgh"), 80.0f);  // 12 + 68
    EXPECT_FLOAT_EQ(tab_rename_width(cjk(40)), 360.0f);
    EXPECT_FLOAT_EQ(tab_text_width("a\xc3\xa9"), 22.5f);  // a + é
}

TEST(TabStripRules, DropTarget) {
    // Tab 2 covers 208 to 312 with its middle at 260, so 210 inserts before it and 300 after it.
    // The last argument says whether the free strip past the tabs counts as the end; if not, there
    // is no target there.
    const TabSpan tabs[] = {{0, 104}, {104, 104}, {208, 104}, {312, 104}};
    EXPECT_EQ(tab_drop_target(210, tabs, true), 2u);  // left half of tab 2
    EXPECT_EQ(tab_drop_target(300, tabs, true), 3u);  // right half of tab 2
    EXPECT_EQ(tab_drop_target(600, tabs, true), 4u);  // free strip: the end
    EXPECT_EQ(tab_drop_target(600, tabs, false), std::nullopt);
    EXPECT_EQ(tab_drop_target(0, tabs, true), 0u);
}

TEST(TabStripRules, GapMargins) {
    const float d = 120;
    // Tab 0 of 4 dragged to insertion 2: it lands after tab 1, so tab 2 (p = 1) opens its left.
    auto m = tab_gap_margins(4, 0, 2, d);
    EXPECT_EQ(m, (std::vector<TabGap>{{0, 0}, {0, 0}, {d, 0}, {0, 0}}));
    // Dragged to the end: the last remaining tab opens its right.
    m = tab_gap_margins(4, 1, 4, d);
    EXPECT_EQ(m, (std::vector<TabGap>{{0, 0}, {0, 0}, {0, 0}, {0, d}}));
    // Tab 3 dragged to the front.
    m = tab_gap_margins(4, 3, 0, d);
    EXPECT_EQ(m, (std::vector<TabGap>{{d, 0}, {0, 0}, {0, 0}, {0, 0}}));
    // No target: no gap.
    m = tab_gap_margins(4, 3, std::nullopt, d);
    EXPECT_EQ(m, (std::vector<TabGap>(4)));
}

TEST(TabStripRules, CloseVisibility) {
    struct Case {
        bool active, pinned, hovered, visible;
    };
    // Pinned beats both other flags; an unpinned tab shows the button when it is active or
    // hovered.
    const Case cases[] = {
        {true, false, false, true}, {false, false, false, false}, {false, false, true, true},
        {true, true, true, false},  {false, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tab_close_visible(c.active, c.pinned, c.hovered), c.visible)
            << c.active << c.pinned << c.hovered;
    }
}

TEST(TabStripRules, Colours) {
    AppPalette palette;
    palette[PaletteToken::Accent] = color_from_rgb(0x3366FF);
    palette[PaletteToken::AccentFg] = color_from_rgb(0x000000);
    // red is not a hex colour, so that tab gets the accent background.
    const std::string tint = "#AA5500", bad = "red";
    EXPECT_EQ(tab_colours(&tint, palette), (TabColours{color_from_rgb(0xAA5500), white_color}));
    EXPECT_EQ(tab_colours(&bad, palette).background, color_from_rgb(0x3366FF));
    EXPECT_EQ(tab_colours(nullptr, palette).text, color_from_rgb(0x000000));
}

TEST(TabStripRules, AnUnknownStyleReadsAsSegmented) {
    // An unknown word still gives a value, so reading it does not fail.
    EXPECT_EQ(json_as<WorkspaceTabStyle>(Json("zigzag")).value(), WorkspaceTabStyle::Segmented);
    EXPECT_EQ(json_as<WorkspaceTabStyle>(Json("pill")).value(), WorkspaceTabStyle::Pill);
}

}  // namespace
}  // namespace tovimar
