/*
 * Drives a LeftDockModel through press, move and release with no window, and checks what each
 * gesture leaves in the model or hands back. A press stores the row and its action, a move of four
 * pixels turns the press into a drag, and the release returns an action only when there is
 * something to launch. Row places and bounds are passed as plain numbers, so drop targets need no
 * layout.
 */
#include "left_dock/dock_pointer.h"

#include <gtest/gtest.h>

#include "left_dock/dock_fixture.h"

namespace tovimar {
namespace {

using namespace testing;

const DockPressAction kLaunch{DockPressAction::Kind::Launch, {}, "/srv/tool", false};

// What a press, a move by (dx, dy) and a release did: the action handed out to launch.
std::optional<DockPressAction> click(LeftDockModel& dock, float dx, float dy, int clicks = 1) {
    // The pressed id is fixed, so callers need a node "s" in their tree.
    press_dock_row(dock, "s", {100, 100}, kLaunch, clicks);
    dock_pointer_moved(dock, {100 + dx, 100 + dy});
    return release_dock_pointer(dock);
}

TEST(DockPointer, ThreePixelsLaunchFourDragAndLaunchNothing) {
    TempDataDir data;
    LeftDockModel dock;
    dock.places_tree = {shortcut("s", "/srv/tool")};
    // The diagonal of (3, -3) is about 4.2 pixels long and still launches, so the limit of four
    // holds for each axis and not for the straight distance.
    EXPECT_EQ(click(dock, 3, -3), kLaunch);
    EXPECT_EQ(click(dock, 0, 4), std::nullopt);
    EXPECT_EQ(click(dock, -4, 0), std::nullopt);
    EXPECT_FALSE(dock.pressed_id);
}

TEST(DockPointer, ADoubleClickLaunchesOnce) {
    LeftDockModel dock;
    dock.places_tree = {shortcut("s", "/srv/tool")};
    int launches = 0;
    launches += click(dock, 0, 0, 1).has_value();
    // The second press carries a click count of 2, and that count is what keeps its release from
    // launching again.
    launches += click(dock, 0, 0, 2).has_value();
    EXPECT_EQ(launches, 1);
}

TEST(DockPointer, AClickTogglesAGroup) {
    TempDataDir data;
    LeftDockModel dock;
    dock.places_tree = {group("g", {shortcut("s")})};
    press_dock_row(dock, "g", {1, 1}, {DockPressAction::Kind::ToggleGroup, "g", {}, false});
    // The release toggles the group itself and returns nothing, because the caller has nothing to
    // launch.
    EXPECT_FALSE(release_dock_pointer(dock));
    EXPECT_EQ(shape(dock.places_tree), "g-(s)");
}

TEST(DockPointer, OnlyTheStartOfADragRedrawsNotItsMoves) {
    LeftDockModel dock;
    dock.places_tree = {shortcut("s")};
    press_dock_row(dock, "s", {0, 0}, kLaunch);
    // Read after the press, so that a redraw caused by the press is not taken for one caused by
    // the drag.
    const uint64_t pressed = dock.revision;
    dock_pointer_moved(dock, {0, 10});
    EXPECT_GT(dock.revision, pressed);
    const uint64_t before = dock.revision;
    dock_pointer_moved(dock, {1, 11});
    dock_pointer_moved(dock, {300, 400});
    EXPECT_EQ(dock.revision, before);
    EXPECT_EQ(dock.pointer, (DockPoint{300, 400}));
}

TEST(DockPointer, DropTargetsByFractionOfTheRow) {
    LeftDockModel dock;
    dock.places_tree = {shortcut("s"), group("g", {})};
    press_dock_row(dock, "s", {0, 0}, kLaunch);
    const DockRowPlace group_row{"g", std::nullopt, 1, 1, true};
    const DockRowPlace shortcut_row{"s", std::nullopt, 0, 0, false};
    const DockDropTarget before{DockDropTarget::Kind::Insert, {}, std::nullopt, 1};
    const DockDropTarget after{DockDropTarget::Kind::Insert, {}, std::nullopt, 2};
    const DockDropTarget into{DockDropTarget::Kind::Into, "g", std::nullopt, 0};
    // A group row has three zones: under 0.25 inserts before it (index 1), 0.25 to 0.75 with both
    // ends drops into it, and above that inserts after it (index 2). A shortcut row has no middle
    // zone and splits at 0.5.
    EXPECT_EQ(row_drop_target(dock, group_row, 0.24f), before);
    EXPECT_EQ(row_drop_target(dock, group_row, 0.25f), into);
    EXPECT_EQ(row_drop_target(dock, group_row, 0.75f), into);
    EXPECT_EQ(row_drop_target(dock, group_row, 0.76f), after);
    EXPECT_EQ(row_drop_target(dock, shortcut_row, 0.49f)->index, 0u);
    EXPECT_EQ(row_drop_target(dock, shortcut_row, 0.5f)->index, 1u);
    press_dock_row(dock, "g", {0, 0}, {});
    // With the group itself as the dragged node, its own middle is no target.
    EXPECT_EQ(row_drop_target(dock, group_row, 0.5f), std::nullopt);
    EXPECT_EQ(end_of_list_target(dock).index, 2u);

    const std::vector<DockRowBounds> bounds{{0, 28}, {28, 28}};
    // Row 1 starts at 28 and is 28 high, so y 35 gives (35 - 28) / 28 = 0.25. At y 100 the result
    // would be 2.57 and is capped at 1, and a row without bounds gives the middle, 0.5.
    EXPECT_FLOAT_EQ(row_drop_fraction(bounds, 1, 35), 0.25f);
    EXPECT_FLOAT_EQ(row_drop_fraction(bounds, 1, 100), 1.0f);
    EXPECT_FLOAT_EQ(row_drop_fraction(bounds, 7, 100), 0.5f);
}

TEST(DockPointer, GhostNamesTheDraggedNode) {
    LeftDockModel dock;
    dock.places_tree = {shortcut("s", "/srv/x", true), group("g", {})};
    EXPECT_FALSE(left_dock_drag_ghost(dock));
    press_dock_row(dock, "s", {0, 0}, kLaunch);
    EXPECT_FALSE(left_dock_drag_ghost(dock));
    dock_pointer_moved(dock, {5, 0});
    const auto ghost = left_dock_drag_ghost(dock);
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->label, "s");
    EXPECT_EQ(ghost->path, "/srv/x");
    EXPECT_TRUE(ghost->is_dir);
    EXPECT_FALSE(ghost->is_group);
    EXPECT_EQ(ghost->pointer, (DockPoint{5, 0}));
}

}  // namespace
}  // namespace tovimar
