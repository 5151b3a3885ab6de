/*
 * Checks that a drag record captures the look of a workspace tab, and that its payload text turns
 * back into a tab index.
 */
#include "view/model/ws_tab_drag.h"

#include <gtest/gtest.h>

#include "../workspace/center_test_support.h"

namespace tovimar {
namespace {

TEST(WsTabDragRecord, CarriesTheTabAndReadsBackOnlyAValidIndex) {
    testing::CenterFixture f;
    f.shell.new_workspace_tab();
    f.shell.toggle_tab_pin(0);
    f.shell.set_tab_tint(0, "#112233");
    AppPalette palette;
    const WsTabDrag drag = make_ws_tab_drag(f.shell, 0, WorkspaceTabStyle::Pill, palette);
    EXPECT_EQ(drag.number, 1u);
    EXPECT_EQ(drag.label, "tab1");
    EXPECT_TRUE(drag.pinned);
    EXPECT_FALSE(drag.active);
    EXPECT_EQ(drag.badge_bg, color_from_rgb(0x112233));
    EXPECT_EQ(drag.variant, WorkspaceTabStyle::Pill);
    EXPECT_EQ(ws_tab_drag_index(ws_tab_drag_payload(drag), 2), 0u);
    // The second argument is the number of tabs, so "2" parses but is out of range. A sign, a
    // space, a trailing letter or an overflow is refused too.
    for (const char* bad : {"", "2", "-1", "1x", " 1", "99999999999999999999999"}) {
        EXPECT_EQ(ws_tab_drag_index(bad, 2), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace tovimar
