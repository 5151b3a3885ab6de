/*
 * Drives DockLayout from its initial state through the toggle, close and JSON functions. A
 * DockState holds a panel name, a size, an open flag and a collapsible flag, and the layout keeps
 * up to one per side, so a missing dock and a closed dock are different states. The cases pin down
 * which operation creates, removes, opens or closes a dock.
 */
#include "workspace/dock_layout.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(DockLayout, StartsWithTheLeftDockOpenAndThePreviewClosed) {
    const DockLayout layout = initial_dock_layout();
    EXPECT_EQ(layout.version, 23);
    EXPECT_EQ(layout.center, "center-shell");
    EXPECT_EQ(layout.left, (DockState{"left-dock", 232, true, true}));
    EXPECT_EQ(layout.right, (DockState{"preview", 320, false, true}));
    EXPECT_FALSE(layout.bottom);
}

TEST(DockLayout, TogglesFlipCollapsibleDocksAndOnlyOpenTheOthers) {
    DockLayout layout = initial_dock_layout();
    toggle_dock(layout, DockPlacement::right);
    EXPECT_TRUE(layout.is_open(DockPlacement::right));
    close_right_dock(layout);
    EXPECT_FALSE(layout.is_open(DockPlacement::right));
    // The second close leaves the dock closed, so closing can be repeated, unlike a toggle.
    close_right_dock(layout);
    EXPECT_FALSE(layout.is_open(DockPlacement::right));
    // With collapsible off, a toggle on an open dock changes nothing.
    layout.left->collapsible = false;
    toggle_dock(layout, DockPlacement::left);
    EXPECT_TRUE(layout.is_open(DockPlacement::left));
    toggle_dock(layout, DockPlacement::bottom);  // none: nothing
    EXPECT_FALSE(layout.bottom);
}

TEST(DockLayout, BottomToggleCreatesRemovesAndOpensAClosedOne) {
    DockLayout layout = initial_dock_layout();
    toggle_bottom_dock(layout);
    EXPECT_EQ(layout.bottom, (DockState{"bottom-dock", 220, true, true}));
    // Removing the dock drops its size too: the one created next is back at 220, not 300.
    layout.bottom->size = 300;
    toggle_bottom_dock(layout);
    EXPECT_FALSE(layout.bottom);
    toggle_bottom_dock(layout);
    EXPECT_EQ(layout.bottom->size, 220);
    // A bottom dock that exists but is closed gets opened by the toggle, not removed.
    layout.bottom->open = false;
    toggle_bottom_dock(layout);
    EXPECT_TRUE(layout.is_open(DockPlacement::bottom));
}

TEST(DockLayout, JsonNamesOnlyTheDocksThatExist) {
    DockLayout layout = initial_dock_layout();
    // The whole text is compared, so key order, indentation and the decimal in 232.0 all count.
    EXPECT_EQ(dump_json_pretty(dock_layout_json(layout)), R"({
  "version": 23,
  "center": {
    "panel_name": "center-shell"
  },
  "left_dock": {
    "panel": {
      "panel_name": "left-dock"
    },
    "placement": "left",
    "size": 232.0,
    "open": true
  },
  "right_dock": {
    "panel": {
      "panel_name": "preview"
    },
    "placement": "right",
    "size": 320.0,
    "open": false
  }
})");
    toggle_bottom_dock(layout);
    layout.version.reset();
    const Json json = dock_layout_json(layout);
    EXPECT_TRUE(json["version"].is_null());
    EXPECT_EQ(json["bottom_dock"]["placement"], "bottom");
}

}  // namespace
}  // namespace tovimar
