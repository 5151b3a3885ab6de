/*
 * Checks the context menu of a workspace tab and the tint swatches it offers. The tests first
 * change the shell, then call build_tab_menu with a tab index and look at the labels, icons and
 * enabled flags that follow from the tab's state. The swatches form a table of hues by shades, and
 * each has its own id and hex colour.
 */
#include "view/model/tab_menu_model.h"

#include <gtest/gtest.h>

#include <set>

#include "../workspace/center_test_support.h"

namespace tovimar {
namespace {

using testing::CenterFixture;

// The result refers into menu, so the menu must outlive it. A missing command throws, which fails
// the test, as there would be no entry to refer to.
const TabMenuEntry& entry(const TabMenuModel& menu, TabMenuCommand command) {
    for (const TabMenuEntry& e : menu.entries) {
        if (e.command == command) return e;
    }
    throw std::runtime_error("no entry");
}

TEST(TabMenuModel, APinnedTabOffersUnpinAndDisablesRenameAndClose) {
    CenterFixture f;
    // The second tab makes index 1 below valid and gives tab 0 another tab to close.
    f.shell.new_workspace_tab();
    f.shell.toggle_tab_pin(0);
    const TabMenuModel pinned = build_tab_menu(f.shell, 0);
    EXPECT_TRUE(pinned.pinned);
    EXPECT_EQ(entry(pinned, TabMenuCommand::toggle_pin).label, "Unpin");
    EXPECT_EQ(entry(pinned, TabMenuCommand::toggle_pin).icon_id, "tab-unpin");
    EXPECT_FALSE(entry(pinned, TabMenuCommand::rename).enabled);
    EXPECT_FALSE(entry(pinned, TabMenuCommand::close).enabled);
    EXPECT_TRUE(entry(pinned, TabMenuCommand::close_others).enabled);

    const TabMenuModel other = build_tab_menu(f.shell, 1);
    EXPECT_EQ(entry(other, TabMenuCommand::toggle_pin).label, "Pin");
    EXPECT_TRUE(entry(other, TabMenuCommand::rename).enabled);
    ASSERT_EQ(other.entries.size(), 8u);
    EXPECT_EQ(other.entries[0].label, "Rename tab");
    EXPECT_EQ(other.entries[3].command, TabMenuCommand::separator);
    EXPECT_EQ(other.entries[4].label, "Tint");
    EXPECT_EQ(other.entries[7].label, "Close other tabs");
}

TEST(TabMenuModel, TargetIsTheRightPressedTabElseTheActiveOne) {
    EXPECT_EQ(tab_menu_target(std::nullopt, 2), 2u);
    // Index 0 is a real tab, so it must not be taken for no tab.
    EXPECT_EQ(tab_menu_target(0, 2), 0u);
}

TEST(TabMenuModel, TintOfTheTargetFramesOnlyAnExactSwatch) {
    CenterFixture f;
    f.shell.set_tab_tint(0, "#3b848b");
    const TabMenuModel menu = build_tab_menu(f.shell, 0);
    ASSERT_TRUE(menu.current_tint);
    EXPECT_TRUE(tint_swatch_framed(tab_tint_swatches[3][3], menu.current_tint));
    // The colour is the same but the text is not: the tint is matched as a string, and upper case
    // breaks the match.
    f.shell.set_tab_tint(0, "#3B848B");
    EXPECT_FALSE(
        tint_swatch_framed(tab_tint_swatches[3][3], build_tab_menu(f.shell, 0).current_tint));
    EXPECT_FALSE(build_tab_menu(f.shell, 5).current_tint);  // no such tab
}

TEST(TabMenuModel, SwatchTable) {
    std::set<std::string> ids;
    for (size_t h = 0; h < kTintHues; ++h) {
        for (size_t s = 0; s < kTintShades; ++s) {
            // ASSERT, because the lightness check below dereferences the parsed colours.
            ASSERT_TRUE(parse_hex_color(tab_tint_swatches[h][s])) << h << "," << s;
            ids.insert(tint_swatch_id(h, s));
        }
        // darkest first
        EXPECT_LT(color_lightness(*parse_hex_color(tab_tint_swatches[h][0])),
                  color_lightness(*parse_hex_color(tab_tint_swatches[h][7])));
    }
    // 18 hues of 8 shades give 144 ids, so a lower count would mean that two swatches share one.
    EXPECT_EQ(ids.size(), 144u);
    EXPECT_EQ(tint_swatch_id(0, 0), "tint0");
    EXPECT_EQ(tint_swatch_id(17, 7), "tint1095");
    // An id that names no swatch gives a fixed colour, not an error.
    EXPECT_EQ(tint_swatch_colour("nope"), color_from_rgb(0x82AAFF));
}

}  // namespace
}  // namespace tovimar
